/*
 * Checks that unprotect restores what protect was given, that the plain text does not appear in
 * the blob, and that random, altered or shortened blobs are refused as Damaged. Each blob is made
 * and opened in the same process. Rows are named through check::Case, so a failure tells which
 * input, size or byte index it belongs to.
 */
#include "dpapi_tests.h"

#include "check.h"
#include "windowscredentialfile.h"

#include <algorithm>
#include <random>
#include <string>

using windowscredentials::Bytes;
using windowscredentials::Error;
using windowscredentials::protect;
using windowscredentials::unprotect;

namespace {

Bytes bytesOf(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

Bytes randomBytes(std::mt19937 &generator, std::size_t size) {
    // Draws int because the standard does not allow character types for this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(size);
    for (auto &b : bytes)
        b = static_cast<unsigned char>(byte(generator));
    return bytes;
}

void roundTrips() {
    Bytes everyByte(256);
    for (std::size_t i = 0; i < everyByte.size(); ++i)
        everyByte[i] = static_cast<unsigned char>(i);

    struct Case {
        const char *name;
        Bytes plain;
    };
    const Case cases[] = {
        {"empty", {}},
        {"JSON text", bytesOf(R"({"username":"quelby","password":"p\u00e4ss word "})")},
        {"UTF-8 beyond ASCII", bytesOf("gr\xc3\xbc\xc3\x9f \xe2\x9c\x93 \xf0\x9f\x98\x80")},
        {"every byte value", everyByte},
        {"64 KiB", Bytes(64 * 1024, 0xA5)},
    };
    for (const auto &c : cases) {
        check::Case row(std::string("round trip: ") + c.name);
        try {
            const Bytes blob = protect(c.plain);
            CHECK(!blob.empty());
            CHECK_EQUAL(unprotect(blob), c.plain);
        } catch (const std::exception &error) {
            // Turns an exception into a failure of this row, so the remaining rows still run.
            check::record(false, std::string("threw: ") + error.what(), __FILE__, __LINE__);
        }
    }
}

void plainTextDoesNotShow() {
    const Bytes secret = bytesOf("a-distinctive-secret-0123456789");
    const Bytes blob = protect(secret);
    // std::search returns the end iterator when the secret does not occur as one unbroken run.
    CHECK(std::search(blob.begin(), blob.end(), secret.begin(), secret.end()) == blob.end());
}

void refusedBlobs() {
    // A fixed seed repeats the same blobs on each run with the same standard library.
    std::mt19937 generator(20240601);
    for (std::size_t size : {0, 1, 64, 300}) {
        check::Case row("random blob of " + std::to_string(size) + " bytes");
        const Bytes blob = randomBytes(generator, size);
        CHECK_THROWS_KIND(unprotect(blob), Error::Kind::Damaged);
    }

    // A changed byte at the blob's end, where the encrypted data and its signature sit, must be
    // refused. Damage in the leading header fields is not caught the same way by every
    // implementation (Wine ignores the key identifier, for one), so it is left out.
    const Bytes blob = protect(bytesOf(R"({"token":"abc"})"));
    // For a 300-byte blob the loop covers indexes 252 to 299; the minimum keeps the subtraction
    // from wrapping when a blob is shorter than 48 bytes.
    const std::size_t tail = std::min<std::size_t>(blob.size(), 48);
    for (std::size_t i = blob.size() - tail; i < blob.size(); ++i) {
        check::Case row("blob with byte " + std::to_string(i) + " flipped");
        Bytes damaged = blob;
        // XOR with a non-zero value is certain to change the byte.
        damaged[i] ^= 0x5A;
        CHECK_THROWS_KIND(unprotect(damaged), Error::Kind::Damaged);
    }

    check::Case row("cut short blob");
    CHECK_THROWS_KIND(unprotect(Bytes(blob.begin(), blob.end() - 1)), Error::Kind::Damaged);
}

} // namespace

void runDpapiTests() {
    roundTrips();
    plainTextDoesNotShow();
    refusedBlobs();
}
