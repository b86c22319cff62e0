/*
 * Reads typed values out of a query's rows, whichever database filled them. Each read goes through
 * one bounds check and then converts by the kind of value the cell holds.
 */
#include "server/sql_connection.h"

#include <charconv>

namespace server {
namespace {

// Makes a wrong row or column number a StoreError; reading row 0 of an empty answer throws too.
const SqlValue& cell(const SqlRows& rows, size_t row, size_t column) {
  if (row >= rows.rows.size() || column >= rows.rows[row].size())
    throw StoreError("a query answered fewer rows or columns than expected");
  return rows.rows[row][column];
}

}  // namespace

int64_t SqlRows::integer(size_t row, size_t column) const {
  const SqlValue& v = cell(*this, row, column);
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  // The fraction is cut off, so 2.9 reads as 2.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (const auto* s = std::get_if<std::string>(&v)) {
    int64_t out = 0;
    // Parses leading digits: "12x" gives 12, while "x" leaves the 0.
    std::from_chars(s->data(), s->data() + s->size(), out);
    return out;
  }
  return 0;
}

double SqlRows::real(size_t row, size_t column) const {
  const SqlValue& v = cell(*this, row, column);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  // Text lands here with NULL and pictures: unlike integer, this read does not parse strings.
  return 0;
}

std::string SqlRows::text(size_t row, size_t column) const {
  const SqlValue& v = cell(*this, row, column);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* b = std::get_if<Blob>(&v)) return b->bytes;
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return "";
}

bool SqlRows::isNull(size_t row, size_t column) const {
  return std::holds_alternative<std::monostate>(cell(*this, row, column));
}

}  // namespace server
