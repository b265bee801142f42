// Numbers read and written as C's atof and "%f"/"%g" do, but always with a decimal point:
// quorlin.ini, the document files and the receiver know only points, whatever the
// session's locale says.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

// The number at the start of the text: leading blanks, at most one sign, then what
// from_chars reads. The result's ec is invalid_argument when no number starts the text
// and result_out_of_range when it does not fit (value is left alone then).
std::from_chars_result ReadDecimal(std::string_view text, double &value);
std::from_chars_result ReadDecimal(std::string_view text, float &value);

// "%.*f" (fixed) or "%.*g" (general) in the "C" locale; empty when it cannot be written.
std::string FormatDecimal(double value, std::chars_format format, int precision);
// The shortest text that reads back as the value ("%g" without its six-digit cut).
std::string FormatDecimal(double value);
