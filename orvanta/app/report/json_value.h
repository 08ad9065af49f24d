// A JSON value as the report document and its reader use it: objects keep
// their members in the order they were set and never hold a key twice.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class JsonKind : std::uint8_t { Null, Bool, Integer, Real, String, Array, Object };

class JsonValue {
 public:
  JsonValue() = default;
  static JsonValue null() { return JsonValue(); }
  static JsonValue boolean(bool b);
  static JsonValue integer(std::int64_t i);
  // A non-finite number is null (JSON has no NaN or infinity).
  static JsonValue real(double d);
  // A float as its shortest decimal that reads back as the same float (the
  // value holds that decimal, so the text and the value agree).
  static JsonValue realFromFloat(float f);
  static JsonValue string(std::string s);  // UTF-8
  static JsonValue array();
  static JsonValue object();

  JsonKind kind() const { return kind_; }
  bool isNull() const { return kind_ == JsonKind::Null; }
  bool isNumber() const { return kind_ == JsonKind::Integer || kind_ == JsonKind::Real; }
  bool asBool() const { return bool_; }
  std::int64_t asInteger() const { return integer_; }
  double asNumber() const;
  const std::string& asString() const { return text_; }

  // ---- Arrays ----
  JsonValue& push(JsonValue v);
  const std::vector<JsonValue>& items() const { return items_; }

  // ---- Objects: set() replaces the member of the same key ----
  JsonValue& set(const std::string& key, JsonValue v);
  const JsonValue* find(const std::string& key) const;
  const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }

  bool operator==(const JsonValue& o) const;
  bool operator!=(const JsonValue& o) const { return !(*this == o); }

 private:
  JsonKind kind_ = JsonKind::Null;
  bool bool_ = false;
  std::int64_t integer_ = 0;
  double real_ = 0.0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

// The text: two-space indentation, one member or item a line, "\n" line
// ends, strings escaped (quote, backslash, control characters as \uXXXX
// or their short forms; everything else as UTF-8). Reals with 9
// significant digits, or 17 where 9 would not read back as the same number.
std::string JsonText(const JsonValue& v);

// A string escaped and quoted as JsonText writes it.
std::string JsonQuote(const std::string& utf8);

// Reads a JSON text (RFC 8259): false, with the reason and its byte offset
// in *error, for anything else, for invalid UTF-8, for a duplicate key,
// or for nesting deeper than 64 levels.
bool ParseJson(const std::string& text, JsonValue* out, std::string* error);
