#pragma once
// Field notation of the program's output layouts. This is the only place that
// turns numbers into text for the console, the TAB file and the plot files.
//
//   nX    n blanks                    Aw   text, padded or cut on the right
//   Iw    right-justified integer     Fw.d fixed point, d decimals (Fw.0: "12.")
//   Ew.d  0.ddddE+xx, mantissa in [0.1, 1); a three-digit exponent takes the
//         place of the E (0.dddd+100), as Fortran writes it
//
// Free-format files get numbers as the shortest text that reads back as the
// same double (format_free).
//
// A value too wide for its field prints as w asterisks. A magnitude below 1
// prints with its leading zero ("0.500") whenever the field has room for it,
// and without it (".500") only when that zero is what would not fit.
#include <string>
#include <string_view>

namespace tavirkon {

std::string format_x(int n);
std::string format_a(std::string_view text, int w);
std::string format_i(long long value, int w);
std::string format_f(double value, int w, int d);
std::string format_e(double value, int w, int d);
// Shortest decimal text that reads back as exactly the same double.
std::string format_free(double value);

// One output record built field by field:
//   Line().x(1).a(name, 20).f(g, 12, 1).str()
class Line {
 public:
  Line& x(int n) { text_ += format_x(n); return *this; }
  Line& a(std::string_view s, int w) { text_ += format_a(s, w); return *this; }
  Line& a(std::string_view s) { text_ += s; return *this; }  // literal text
  Line& i(long long v, int w) { text_ += format_i(v, w); return *this; }
  Line& f(double v, int w, int d) { text_ += format_f(v, w, d); return *this; }
  Line& e(double v, int w, int d) { text_ += format_e(v, w, d); return *this; }
  // A free-format value: one blank, then format_free.
  Line& real(double v) { text_ += ' '; text_ += format_free(v); return *this; }
  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }

 private:
  std::string text_;
};

}  // namespace tavirkon
