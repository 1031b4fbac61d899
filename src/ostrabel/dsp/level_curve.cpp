/*
 * Gives the Level taper 1 - (1 - e^(-3(1 - level/2))) / (1 - e^-3) through PortableExp.
 */
#include "level_curve.h"

#include "portable_math.h"

double LevelNorm() {
  static const double norm = 1.0 / (1.0 - PortableExp(-3.0));
  return norm;
}

double LevelGainFor(double level) {
  return 1.0 - (1.0 - PortableExp((1.0 - level * 0.5) * (-3.0))) * LevelNorm();
}
