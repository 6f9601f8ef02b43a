#pragma once
// The H2O code's real power: a negative base is allowed with an integral
// exponent, and a base of magnitude at most 1e-07 that is not positive counts
// as zero. The two undefined cases stop the run: they throw RunStopped with
// the message the run layer writes to the terminal.

namespace tavirkon {

double real_power(double base, double exponent);

// real_power(base, n) for an integral exponent, the same to the last bit, with
// the parity of a negative base's exponent taken from the integer.
double integral_power(double base, int n);

}  // namespace tavirkon
