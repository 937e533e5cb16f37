// A sine that is wrong on a small range, preloaded into the program so that
// f as computed changes sign where the real f has no root: from x =
// 1.6^(1/3) to x = 1.9^(1/3), whose cubes are the range, it is 2 too low,
// which takes f from about +1 to about -1.  Everywhere else it is the
// system's, looked up at each call so that nothing needs initialising.
#include <dlfcn.h>

extern "C" double sin(double x) {
    using Sine = double (*)(double);
    const double s = reinterpret_cast<Sine>(dlsym(RTLD_NEXT, "sin"))(x);
    return x >= 1.6 && x <= 1.9 ? s - 2.0 : s;
}
