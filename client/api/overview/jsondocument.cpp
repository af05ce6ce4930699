#include "jsondocument.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace jsondocument {

namespace {

// Marks the byte strings that hold an integer's digits; JSON text never yields byte strings
// otherwise.
constexpr std::uint8_t bigIntegerSubtype = 'N';

bool isIntegerLiteral(const std::string &literal) {
    const auto digits = literal.begin() + (literal.starts_with('-') ? 1 : 0);
    return digits != literal.end() &&
           std::all_of(digits, literal.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The library's document builder with a depth count and exact big integers. The parser calls
// these by name (it is a template over the handler), so hiding the base's methods suffices.
class Builder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    explicit Builder(Json &root) : Base(root, false) {}

    bool tooDeep() const { return tooDeep_; }

    bool start_object(std::size_t size) { return enter() && Base::start_object(size); }
    bool start_array(std::size_t size) { return enter() && Base::start_array(size); }
    bool end_object() { return leave() && Base::end_object(); }
    bool end_array() { return leave() && Base::end_array(); }

    bool number_float(Json::number_float_t value, const Json::string_t &literal) {
        if (!isIntegerLiteral(literal))
            return Base::number_float(value, literal);
        Json::binary_t digits(std::vector<std::uint8_t>(literal.begin(), literal.end()),
                              bigIntegerSubtype);
        return Base::binary(digits);
    }

private:
    bool enter() {
        tooDeep_ = ++depth_ > maxDepth;
        return !tooDeep_;
    }
    bool leave() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool tooDeep_ = false;
};

} // namespace

std::optional<Json> parse(std::string_view text) {
    Json document;
    Builder builder(document);
    const bool parsed = Json::sax_parse(text, &builder);
    if (builder.tooDeep())
        throw DocumentTooDeep();
    if (!parsed || builder.is_errored())
        return std::nullopt;
    return document;
}

std::optional<std::string_view> bigInteger(const Json &value) {
    if (!value.is_binary())
        return std::nullopt;
    const Json::binary_t &bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != bigIntegerSubtype)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

} // namespace jsondocument
