/*
 * Builds, compares, writes and reads JSON values held as a tree. The factories set the kind and
 * the one payload that belongs to it, and push and set grow the containers. JsonText walks the
 * tree recursively and appends to a single string. ParseJson goes the other way: a
 * recursive-descent Reader moves one position through the text and builds the tree with the same
 * factories. Its steps return false at the first problem and leave the reason and the position
 * behind, from which the error message is made.
 */
#include "orvanta/app/report/json_value.h"

#include "karvex/code_page_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

JsonValue JsonValue::boolean(bool b) {
  JsonValue v;
  v.kind_ = JsonKind::Bool;
  v.bool_ = b;
  return v;
}

JsonValue JsonValue::integer(std::int64_t i) {
  JsonValue v;
  v.kind_ = JsonKind::Integer;
  v.integer_ = i;
  return v;
}

JsonValue JsonValue::real(double d) {
  JsonValue v;
  if (!std::isfinite(d)) return v;
  v.kind_ = JsonKind::Real;
  v.real_ = d;
  return v;
}

// Nine significant digits identify any float. 0.1f widens to 0.10000000149..., prints as
// 0.100000001, and the double nearest to that decimal is stored, so realText later writes the same
// nine digits.
JsonValue JsonValue::realFromFloat(float f) {
  if (!std::isfinite(f)) return JsonValue();
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  return real(std::strtod(text, nullptr));
}

JsonValue JsonValue::string(std::string s) {
  JsonValue v;
  v.kind_ = JsonKind::String;
  v.text_ = std::move(s);
  return v;
}

JsonValue JsonValue::array() {
  JsonValue v;
  v.kind_ = JsonKind::Array;
  return v;
}

JsonValue JsonValue::object() {
  JsonValue v;
  v.kind_ = JsonKind::Object;
  return v;
}

// An integer beyond 2^53 may be rounded here. A value that is not a number gives 0.0, the default
// of real_.
double JsonValue::asNumber() const {
  return kind_ == JsonKind::Integer ? static_cast<double>(integer_) : real_;
}

// The reference lets a caller fill the new item in place, but the next push may move the items and
// leave it dangling. The kind is not changed, so call this on a value made by array().
JsonValue& JsonValue::push(JsonValue v) {
  items_.push_back(std::move(v));
  return items_.back();
}

// A replaced member keeps its place in the order, and a new one goes to the end. The returned
// reference holds until another member is added.
JsonValue& JsonValue::set(const std::string& key, JsonValue v) {
  for (auto& m : members_) {
    if (m.first == key) {
      m.second = std::move(v);
      return m.second;
    }
  }
  members_.emplace_back(key, std::move(v));
  return members_.back().second;
}

// A linear search; the pointer is valid until the members change. A value without members, such as
// a number, gives nullptr.
const JsonValue* JsonValue::find(const std::string& key) const {
  for (const auto& m : members_) {
    if (m.first == key) return &m.second;
  }
  return nullptr;
}

// Integer and Real compare by value, so 1 equals 1.0; values of other differing kinds are unequal.
bool JsonValue::operator==(const JsonValue& o) const {
  if (isNumber() && o.isNumber()) {
    // Two integers are compared as integers because 9007199254740993 and 9007199254740992 become
    // the same double.
    if (kind_ == JsonKind::Integer && o.kind_ == JsonKind::Integer) return integer_ == o.integer_;
    return asNumber() == o.asNumber();
  }
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case JsonKind::Null: return true;
    case JsonKind::Bool: return bool_ == o.bool_;
    case JsonKind::String: return text_ == o.text_;
    case JsonKind::Array: return items_ == o.items_;
    case JsonKind::Object: {
      if (members_.size() != o.members_.size()) return false;
      // Keys are unique within an object, so equal sizes and a match for each member of this side
      // prove equality. The order of the members doesn't count.
      for (const auto& m : members_) {
        const JsonValue* other = o.find(m.first);
        if (other == nullptr || *other != m.second) return false;
      }
      return true;
    }
    default: return false;
  }
}

// ---- Writing ----

std::string JsonQuote(const std::string& s) {
  std::string out = "\"";
  // The bytes are taken as unsigned; as signed chars, UTF-8 bytes from 0x80 up would be negative
  // and fall into the control character branch.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

namespace {

std::string realText(double d) {
  // The shortest of 9 digits (every float) and 17 (every double) that
  // reads back as the same number.
  char text[40];
  // 0.1 stays "0.1" because it reads back equal, while one third gives 0.333333333, which does
  // not, and is printed again with 17 digits.
  std::snprintf(text, sizeof text, "%.9g", d);
  if (std::strtod(text, nullptr) != d) std::snprintf(text, sizeof text, "%.17g", d);
  std::string s(text);
  // Always a number JSON reads as one, and visibly a real.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

// The caller has already written the indentation in front of v, so just the lines inside a
// container are indented here. At depth 1 its items get four spaces and its closing bracket two.
void write(const JsonValue& v, std::string& out, int depth) {
  const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
  switch (v.kind()) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool: out += v.asBool() ? "true" : "false"; break;
    case JsonKind::Integer: out += std::to_string(v.asInteger()); break;
    case JsonKind::Real: out += realText(v.asNumber()); break;
    case JsonKind::String: out += JsonQuote(v.asString()); break;
    case JsonKind::Array:
      if (v.items().empty()) {
        out += "[]";
        break;
      }
      out += "[\n";
      for (std::size_t i = 0; i < v.items().size(); ++i) {
        out += indent;
        write(v.items()[i], out, depth + 1);
        // The comma follows every item but the last, since JSON allows no trailing comma.
        out += i + 1 < v.items().size() ? ",\n" : "\n";
      }
      out += closing + "]";
      break;
    case JsonKind::Object:
      if (v.members().empty()) {
        out += "{}";
        break;
      }
      out += "{\n";
      for (std::size_t i = 0; i < v.members().size(); ++i) {
        out += indent + JsonQuote(v.members()[i].first) + ": ";
        write(v.members()[i].second, out, depth + 1);
        out += i + 1 < v.members().size() ? ",\n" : "\n";
      }
      out += closing + "}";
      break;
  }
}

}  // namespace

std::string JsonText(const JsonValue& v) {
  std::string out;
  write(v, out, 0);
  out += '\n';
  return out;
}

// ---- Reading ----

namespace {

// Bounds the recursion, and with it the stack a nested text can use. The outermost value has depth
// 0, so a value at depth 65 is refused.
constexpr int kMaxDepth = 64;

// Reads one text once. The steps share at_, the next unread byte, and why_, the reason of the
// failure; a step that returns false ends the whole reading.
class Reader {
 public:
  explicit Reader(const std::string& t) : t_(t) {}

  bool document(JsonValue* out, std::string* error) {
    skipBlanks();
    if (!value(*out, 0)) return fail(error);
    skipBlanks();
    if (at_ != t_.size()) {
      why_ = "text after the document";
      return fail(error);
    }
    return true;
  }

 private:
  // The offset is where the failing step stopped: an empty text gives "value expected at byte 0".
  bool fail(std::string* error) {
    if (error != nullptr) *error = why_ + " at byte " + std::to_string(at_);
    return false;
  }
  bool stop(const char* why) {
    why_ = why;
    return false;
  }
  void skipBlanks() {
    while (at_ < t_.size() &&
           (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r')) {
      ++at_;
    }
  }
  bool word(const char* w) {
    const std::size_t n = std::strlen(w);
    // compare clips the range at the end of the text, so a cut-off "tru" is a mismatch and nothing
    // is read past the end.
    if (t_.compare(at_, n, w) != 0) return stop("unknown word");
    at_ += n;
    return true;
  }

  // Expects blanks to be skipped already and chooses by the first character. Whatever starts no
  // other value goes to number, which reports "value expected" if it is no number either.
  bool value(JsonValue& out, int depth) {
    if (depth > kMaxDepth) return stop("nested too deep");
    if (at_ >= t_.size()) return stop("value expected");
    const char c = t_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      std::string s;
      if (!string(s)) return false;
      out = JsonValue::string(std::move(s));
      return true;
    }
    if (c == 't') {
      if (!word("true")) return false;
      out = JsonValue::boolean(true);
      return true;
    }
    if (c == 'f') {
      if (!word("false")) return false;
      out = JsonValue::boolean(false);
      return true;
    }
    if (c == 'n') {
      if (!word("null")) return false;
      out = JsonValue::null();
      return true;
    }
    return number(out);
  }

  bool object(JsonValue& out, int depth) {
    out = JsonValue::object();
    ++at_;
    skipBlanks();
    if (at_ < t_.size() && t_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      skipBlanks();
      // After a comma the loop comes back here, so the trailing comma in {"a":1,} fails with "key
      // expected".
      if (at_ >= t_.size() || t_[at_] != '"') return stop("key expected");
      std::string key;
      if (!string(key)) return false;
      // This must come before set, which would silently replace the earlier member.
      if (out.find(key) != nullptr) return stop("duplicate key");
      skipBlanks();
      if (at_ >= t_.size() || t_[at_] != ':') return stop("':' expected");
      ++at_;
      skipBlanks();
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      out.set(key, std::move(member));
      skipBlanks();
      if (at_ < t_.size() && t_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < t_.size() && t_[at_] == '}') {
        ++at_;
        return true;
      }
      return stop("',' or '}' expected");
    }
  }

  bool array(JsonValue& out, int depth) {
    out = JsonValue::array();
    ++at_;
    skipBlanks();
    if (at_ < t_.size() && t_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      skipBlanks();
      JsonValue item;
      // In "[1,]" the item after the comma starts with "]", which number refuses, so a trailing
      // comma is an error here too.
      if (!value(item, depth + 1)) return false;
      out.push(std::move(item));
      skipBlanks();
      if (at_ < t_.size() && t_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < t_.size() && t_[at_] == ']') {
        ++at_;
        return true;
      }
      return stop("',' or ']' expected");
    }
  }

  bool hex4(std::uint32_t& out) {
    if (at_ + 4 > t_.size()) return stop("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = t_[at_++];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return stop("bad \\u escape");
    }
    return true;
  }

  // One UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF).
  bool utf8(std::string& s) {
    const unsigned char c = static_cast<unsigned char>(t_[at_]);
    std::size_t n = 0;
    std::uint32_t cp = 0, least = 0;
    // The lead byte tells how many continuation bytes follow. 0xC0 and 0xC1 could start only
    // overlong forms, and bytes from 0xF5 up only values above U+10FFFF, so neither matches a
    // range.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1; cp = c & 0x1F; least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2; cp = c & 0x0F; least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3; cp = c & 0x07; least = 0x10000;
    } else {
      return stop("invalid UTF-8");
    }
    // at_ + n is the index of the last continuation byte, which must lie inside the text.
    if (at_ + n >= t_.size()) return stop("invalid UTF-8");
    for (std::size_t i = 1; i <= n; ++i) {
      const unsigned char d = static_cast<unsigned char>(t_[at_ + i]);
      if ((d & 0xC0) != 0x80) return stop("invalid UTF-8");
      cp = (cp << 6) | (d & 0x3F);
    }
    // The lead byte alone doesn't exclude everything: E0 80 80 decodes to 0, below the 0x800 that
    // needs three bytes, and is refused as overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return stop("invalid UTF-8");
    s.append(t_, at_, n + 1);
    at_ += n + 1;
    return true;
  }

  // Starts on the opening quote and ends behind the closing one. Decoded text is appended to s, so
  // callers pass an empty string.
  bool string(std::string& s) {
    ++at_;
    for (;;) {
      if (at_ >= t_.size()) return stop("unterminated string");
      const unsigned char c = static_cast<unsigned char>(t_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return stop("control character in a string");
      if (c >= 0x80) {
        if (!utf8(s)) return false;
        continue;
      }
      if (c != '\\') {
        s += static_cast<char>(c);
        ++at_;
        continue;
      }
      ++at_;
      if (at_ >= t_.size()) return stop("unterminated string");
      const char e = t_[at_++];
      switch (e) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (at_ + 2 > t_.size() || t_[at_] != '\\' || t_[at_ + 1] != 'u') {
              return stop("lone surrogate");
            }
            at_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return stop("lone surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return stop("lone surrogate");
          }
          Karvexnm::appendUtf8(s, cp);
          break;
        }
        default: return stop("bad escape");
      }
    }
  }

  // Returns false when no digit was there but sets no reason; the callers do that.
  bool digits() {
    const std::size_t from = at_;
    while (at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9') ++at_;
    return at_ > from;
  }

  bool number(JsonValue& out) {
    const std::size_t from = at_;
    bool real = false;
    if (at_ < t_.size() && t_[at_] == '-') ++at_;
    // A leading zero stands alone. "012" is read as 0, and document then finds the "1" as text
    // after the document.
    if (at_ < t_.size() && t_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return stop("value expected");
    }
    if (at_ < t_.size() && t_[at_] == '.') {
      ++at_;
      real = true;
      if (!digits()) return stop("digit expected");
    }
    if (at_ < t_.size() && (t_[at_] == 'e' || t_[at_] == 'E')) {
      ++at_;
      real = true;
      if (at_ < t_.size() && (t_[at_] == '+' || t_[at_] == '-')) ++at_;
      if (!digits()) return stop("digit expected");
    }
    const std::string text = t_.substr(from, at_ - from);
    if (!real) {
      // strtoll sets errno on overflow but never clears it, so an old value would look like a
      // failure. An integer too large for 64 bits, such as 9223372036854775808, falls through and
      // is kept as a Real.
      errno = 0;
      char* end = nullptr;
      const long long i = std::strtoll(text.c_str(), &end, 10);
      if (errno == 0 && end != nullptr && *end == '\0') {
        out = JsonValue::integer(i);
        return true;
      }
    }
    const double d = std::strtod(text.c_str(), nullptr);
    // "1e999" overflows to infinity and is refused here, before real would turn it into null.
    if (!std::isfinite(d)) return stop("number out of range");
    out = JsonValue::real(d);
    return true;
  }

  // Just a reference, so the text must outlive the Reader.
  const std::string& t_;
  std::size_t at_ = 0;
  std::string why_;
};

}  // namespace

bool ParseJson(const std::string& text, JsonValue* out, std::string* error) {
  JsonValue v;
  Reader r(text);
  if (!r.document(&v, error)) return false;
  // *out is written only after the whole text was read, so a failure leaves the caller's value as
  // it was.
  if (out != nullptr) *out = std::move(v);
  return true;
}
