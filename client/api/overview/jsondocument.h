#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

// The one way answers' JSON text becomes a document. Two guards against hostile text:
// - nesting deeper than maxDepth stops the parse (DocumentTooDeep) before any container is
//   built, so whatever walks a document later (copies, dump(), comparisons) recurses at most
//   that far;
// - an integer literal beyond 64 bits keeps its exact digits (bigInteger()); the library alone
//   would round it to a double.
namespace jsondocument {

using Json = nlohmann::json;

constexpr int maxDepth = 512;

struct DocumentTooDeep : std::runtime_error {
    DocumentTooDeep() : std::runtime_error("JSON nested deeper than the bound") {}
};

// The document, or none when the text is not JSON. Throws DocumentTooDeep.
std::optional<Json> parse(std::string_view text);

// The decimal digits (with a leading '-' when negative) of an integer literal that did not
// fit 64 bits; none for every other value.
std::optional<std::string_view> bigInteger(const Json &value);

} // namespace jsondocument
