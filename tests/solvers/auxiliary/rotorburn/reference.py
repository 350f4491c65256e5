#!/usr/bin/env python3
"""Independent hand calculation of the gas-turbine combustion noise results used by the
tests (golden files). Written separately from the C++ program, from the model's formulas.
Usage: reference.py mf pu p0 tu su dtc dtref gamma mw  -> prints the five records.
"""
import math
import struct
import sys


def s(v):
    return struct.unpack("f", struct.pack("f", v))[0]


THIRD = [25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000,
         1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000]
AW = [-44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1, -13.4, -10.9, -8.6, -6.6, -4.8,
      -3.2, -1.9, -0.8, 0.0, 0.6, 1.0, 1.2, 1.3, 1.2, 1.0, 0.5, -0.1, -1.1, -2.5]
OA = [-39.4, -26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1]


def esum(levels):
    return 10 * math.log10(sum(10 ** (l / 10) for l in levels))


def calc(mf, pu, p0, tu, su, dtc, dtref, g, mw):
    R = 8.314
    tu += 273.15
    c0 = math.sqrt(g * R * 288.15 / mw)
    cu = math.sqrt(g * R * tu / mw)
    rhou = mw * pu / (tu * R)
    uu = mf / (su * rhou)
    mu = uu / cu
    put = pu * (1 + (g - 1) * mu ** 2 / 2) ** (g / (g - 1))
    cp = g * R / ((g - 1) * mw)          # J/(kg K)
    tut = tu + uu ** 2 / (2 * cp)
    oalw = (10 * math.log10(c0 ** 2 * mf * 1e12) - 60.5
            + 20 * math.log10((dtc / tut) * (put / 101320) / (dtref / 288.15) ** 2))
    th = [oalw - 16 * math.log10((s(0.003037) * f) ** s(1.8509) + (s(0.002051) * f) ** s(-1.8168))
          for f in THIRD]
    shift = oalw - esum(th)
    th = [x + shift for x in th]
    tha = [x + a for x, a in zip(th, AW)]
    oc = [esum(th[3 * i:3 * i + 3]) for i in range(9)]
    oca = [x + a for x, a in zip(oc, OA)]
    return oalw, esum(tha), oc, oca, th, tha


def fe(v, w, d):
    m, e = ("%.*e" % (d - 1, abs(v))).split("e")
    e = int(e) + 1
    t = ("-" if v < 0 else "") + "0." + m.replace(".", "") + "E" + ("-" if e < 0 else "+") \
        + "%02d" % abs(e)
    return t.rjust(w)


if __name__ == "__main__":
    oalw, oalwa, oc, oca, th, tha = calc(*[float(x) for x in sys.argv[1:10]])
    print(fe(oalw, 14, 6) + fe(oalwa, 14, 6))
    for rec in (oc, oca, th, tha):
        print("".join(fe(v, 12, 4) for v in rec))
