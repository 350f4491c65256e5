#!/usr/bin/env python3
"""Independent hand calculation of the jet-noise results used as expected values by the
tests (golden files and the values quoted in plumesound_test.cpp).

Written separately from the C++ program, straight from the model's formulas.
Usage: reference.py <jtype> pu p0 tu t0 uu dj theta rdist gamma mw  -> prints the 13 records
in the result file's layout.
"""
import math
import struct
import sys

PI = 3.14159265
R = 8.314


def s(v):
    """Nearest single-precision number, as a Python float."""
    return struct.unpack("f", struct.pack("f", v))[0]


THIRD = [25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000,
         1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000]
AW = [-44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1, -13.4, -10.9, -8.6, -6.6, -4.8,
      -3.2, -1.9, -0.8, 0.0, 0.6, 1.0, 1.2, 1.3, 1.2, 1.0, 0.5, -0.1, -1.1, -2.5, -4.3, -6.6,
      -9.3]


def lg(x):
    if x == 0:
        return -math.inf
    return math.log10(x)


def esum(levels):
    return 10 * lg(sum(10 ** (l / 10) for l in levels))


def octs(th):
    return [esum(th[3 * m:3 * m + 3]) for m in range(9)]


def state(pu, p0, tu, t0, uu, dj, gamma, mw):
    g = gamma
    tu += 273.15
    t0 += 273.15
    st = {}
    st["t0"] = t0
    st["c0"] = math.sqrt(g * R * t0 / mw)
    cu = math.sqrt(g * R * tu / mw)
    st["rho0"] = mw * p0 / (t0 * R)
    mu = uu / cu
    put = pu * (1 + (g - 1) / 2 * mu ** 2) ** (g / (g - 1))
    tut = tu + uu ** 2 * (g - 1) * mw / (2 * g * R)
    tj = tut * (p0 / put) ** ((g - 1) / g)
    st.update(put=put, tut=tut, tj=tj, trat=tj / t0, rhoj=p0 * mw / (R * tj))
    st["uj"] = math.sqrt((1 - (p0 / put) ** ((g - 1) / g)) * 2 * g * R * tut / ((g - 1) * mw))
    st["mj"] = math.sqrt(((put / p0) ** ((g - 1) / g) - 1) * 2 / (g - 1))
    st["m0"] = st["uj"] / st["c0"]
    prat = put / p0
    pcrit = ((g + 1) / 2) ** (g / (g - 1))
    st.update(prat=prat, pcrit=pcrit)
    st["wm"] = st["uj"] ** 3 * st["rhoj"] * PI * dj ** 2 / 8
    if prat < pcrit:
        st["etash"] = 0.0
    elif prat < 2.75:
        st["etash"] = 1e-6 * prat ** 10
    else:
        st["etash"] = 10 ** s(-2.94) * prat ** s(0.717)
    return st


def continue_low(frat, y):
    fitted = None
    for k in range(30, 0, -1):
        i = k - 1
        if frat[i] >= 1 / 32:
            continue
        if fitted is None:
            if k > 26:
                continue
            xs = [lg(frat[i + j]) for j in range(1, 5)]
            ys = [y[i + j] for j in range(1, 5)]
            n = 4
            sx, sy = sum(xs), sum(ys)
            sxy = sum(a * b for a, b in zip(xs, ys))
            sxx = sum(a * a for a in xs)
            m = (n * sxy - sx * sy) / (n * sxx - sx * sx)
            fitted = (m, (sy - m * sx) / n)
        y[i] = fitted[0] * lg(frat[i]) + fitted[1]


def poly(c, x):
    return sum(ci * x ** i for i, ci in enumerate(c))


DI = [0, -0.4365863897592391, 0.04555153340123713, -0.001177069172095919,
      1.238817627905683e-05, -5.862579003994893e-08, 1.035988225379324e-10]
DISH = [-3.124475524475224, 0.09844522144512119, 0.01485180652681167, -0.0004938738344989426,
        5.673076923078007e-06, -2.832532051282569e-08, 5.208333333334279e-11]


def qex(inp, st):
    pu, p0, tu, t0, uu, dj, theta, rdist, gamma, mw = inp
    ns = s(0.37) if st["mj"] <= s(0.3) else s(0.33)
    fpturb = ns * st["uj"] / dj
    di = theta / 20 if theta < 20 else poly(DI, theta)
    eta = 5e-5 * st["m0"] ** 5 * (st["tj"] / st["t0"]) ** 2 * st["rhoj"] / st["rho0"]
    wa = eta * st["wm"]
    wash = st["etash"] * st["wm"]
    oalw = 10 * lg(wa + wash) + 120
    oalwturb = 10 * lg(wa) + 120
    oalwshock = 10 * lg(wash) + 120 if st["etash"] else 0.0
    spread = 10 * lg(4 * PI * rdist ** 2)
    oalpturb = 10 * lg(wa) + 120 + di - spread
    if st["etash"]:
        oalpsh = 10 * lg(wash) + 120 + poly(DISH, theta) - spread
        oalp = esum([oalpsh, oalpturb])
        nssh = 0.25
        fpsh = nssh * st["uj"] / dj
    else:
        oalp, nssh, fpsh = oalpturb, 0.0, 0.0
    frat = [f / fpturb for f in THIRD]
    crve = [10 * lg(729 * x ** 2 / (5 + 4 * x ** 1.5) ** 3) for x in frat]
    continue_low(frat, crve)
    lp = [oalp - 9.6 + c for c in crve]
    lw = [oalw - 9.6 + c for c in crve]
    lwt = [oalwturb - 9.6 + c for c in crve]
    lws = [oalwshock - 9.6 + c if nssh else 0.0 for c in crve]
    lpa = [a + b for a, b in zip(lp, AW)]
    lwa = [a + b for a, b in zip(lw, AW)]
    rec1 = [ns, fpturb, fpsh, eta, st["etash"], oalw, esum(lwa), oalp, esum(lpa), nssh,
            oalwturb, oalwshock]
    return [rec1, octs(lw), octs(lwa), octs(lp), octs(lpa), lw, lwa, lp, lpa, octs(lwt),
            octs(lws) if nssh else [0.0] * 9, lwt, lws]


NS_GRID = {(1, 50): 0.7, (1, 60): 0.8, (1, 70): 0.8, (1, 80): 1.0, (1, 90): 0.9,
           (2, 50): 0.5, (2, 60): 0.4, (2, 70): 0.6, (2, 80): 0.5, (2, 90): 0.6,
           (3, 50): 0.3, (3, 60): 0.4, (3, 70): 0.4, (3, 80): 0.4, (3, 90): 0.5}


def bc_ns(trat, theta):
    # Clamp to the grid, then bilinear interpolation (the edges are the same lines).
    t = min(max(trat, 1.0), 3.0)
    a = min(max(theta, 50.0), 90.0)
    t1 = min(int(math.floor(t)), 2)
    a1 = min(50 + 10 * int((a - 50) // 10), 80)
    t2, a2 = t1 + 1, a1 + 10
    u, v = (t - t1), (a - a1) / 10
    return ((1 - u) * (1 - v) * NS_GRID[(t1, a1)] + (1 - u) * v * NS_GRID[(t1, a2)]
            + u * (1 - v) * NS_GRID[(t2, a1)] + u * v * NS_GRID[(t2, a2)])


def bc_delta(trat, theta):
    col = 0 if theta <= 50 else 1 if theta <= 60 else 2 if theta <= 70 else 3
    if trat <= 1:
        return 11
    if trat <= 2:
        return [12 - trat, 12 - trat, 11, 11][col]
    if trat <= 3:
        return [12 - trat, 10, 10, 11][col]
    return [9, 10, 10, 11][col]


BC = [0.03189079244836288, -0.4077645300697053, -8.57217568020321, 2.41280149271757,
      0.5578231909970048, -0.4703118069978968]


def bc(inp, st):
    pu, p0, tu, t0, uu, dj, theta, rdist, gamma, mw = inp
    m0, c0, uj = st["m0"], st["c0"], st["uj"]
    ns = bc_ns(st["trat"], theta)
    delta = bc_delta(st["trat"], theta)
    fpturb = ns * uj / dj
    mc = 0.62 * m0
    ww = 3 * m0 ** 3.5 / (m0 ** 3.5 + s(0.6)) - 1
    dens = st["rhoj"] / st["rho0"]
    eta = 4e-5 * m0 ** 4.5 * dens ** (ww - 1) / (1 - mc ** 2) ** 2
    oalwturb = 10 * lg(eta * st["wm"]) + 120
    aa = PI * dj ** 2 / 4
    p90 = (139.5 + 10 * lg(aa / rdist ** 2) + 10 * lg(dens ** ww * (p0 / 101300) ** 2)
           + 10 * lg(m0 ** 7.5 / (1 - 0.1 * m0 ** 2.5 + 0.015 * m0 ** 4.5)))
    thetap = m0 ** s(0.1) * 0.26 * (180 - theta)
    cth = math.cos(theta * PI / 180)
    pth = (p90 - 30 * lg(1 - mc * cth / (1 + mc ** 5) ** s(0.2))
           - 1.67 * lg(1 + 1 / (10 ** (s(40.56) - thetap) + 4e-6)))
    beta = math.sqrt(st["mj"] ** 2 - 1) if st["mj"] >= 1 else 0.0
    shock = st["etash"] != 0 and beta > 0
    fpsh = nssh = psh = 0.0
    oalp = pth
    if shock:
        ucs = uj / (1 + 1 / st["mj"])
        fpsh = 0.9 * ucs / ((1 + ucs / c0 * cth) * dj * beta)
        nssh = fpsh * dj / uj
        cold = st["tut"] / st["t0"] <= s(1.1)
        cc0 = 156.5 if cold else 158.5
        nn = 4 if beta < 1 else (1 if cold else 2)
        area = 10 * lg(beta ** nn * aa / rdist ** 2)
        psh = area + cc0 - (2 if st["trat"] < 1.1 else 0)
        oalp = esum([psh, pth])
    frat = [f / fpturb for f in THIRD]
    lpt = [pth + poly(BC, lg(x)) - delta for x in frat]
    continue_low(frat, lpt)
    lps = [0.0] * 30
    lp = list(lpt)
    if shock:
        for k in range(30):
            sig = s(6.91) * beta * dj * THIRD[k] / c0
            cs = 0.8 - 0.2 * lg(s(0.0987) * sig ** 2.75 + s(2.239) / sig ** s(0.2146))
            tot = 0.0
            for i in range(1, 8):
                si = 0.0
                for j in range(1, 8 - i):
                    q = ((1.7 * i * c0 / uj) * (1 + 0.06 * (j + 0.5 * (i + 1)))
                         * (1 - 0.7 * (uj / c0) * cth))
                    si += math.sin(s(0.1158) * sig * q) * math.cos(sig * q) / (sig * q)
                tot += cs ** (i * i) * si
            lps[k] = (10 * lg(1 + 17.27 / 8 * tot) + area + 143.5
                      - s(16.13) * lg(0.096 * sig ** s(0.74) + 5.163 / sig ** s(2.55))
                      - (2 if st["trat"] < 1.1 else 0))
            lp[k] = esum([lpt[k], lps[k]])
    lwt = [l - pth + oalwturb for l in lpt]
    lpa = [a + b for a, b in zip(lp, AW)]
    zeros = [0.0] * 30
    rec1 = [ns, fpturb, fpsh, eta, st["etash"], 0.0, 0.0, oalp, esum(lpa), nssh, pth, psh]
    return [rec1, octs(lps) if shock else [0.0] * 9, octs(zeros), octs(lp), octs(lpa), lps,
            zeros, lp, lpa, octs(lwt), octs(lpt), lwt, lpt]


def fortran_e(v, w=12, d=4):
    if math.isnan(v):
        t = "NaN"
    elif math.isinf(v):
        t = "-Infinity" if v < 0 else "Infinity"
    elif v == 0:
        t = "0." + "0" * d + "E+00"
    else:
        m, e = ("%.*e" % (d - 1, abs(v))).split("e")
        e = int(e) + 1
        t = ("-" if v < 0 else "") + "0." + m.replace(".", "") + "E" + ("-" if e < 0 else "+") \
            + "%02d" % abs(e)
    return t.rjust(w)


def main():
    jtype = int(sys.argv[1])
    inp = [float(x) for x in sys.argv[2:12]]
    pu, p0, tu, t0, uu, dj, theta, rdist, gamma, mw = inp
    st = state(pu, p0, tu, t0, uu, dj, gamma, mw)
    recs = qex(inp, st) if jtype == 0 else bc(inp, st)
    for r in recs:
        print("".join(fortran_e(v) for v in r[:27]))


if __name__ == "__main__":
    main()
