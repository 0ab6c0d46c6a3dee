"""Input texts for the differential run: random texts of several kinds plus
hand-picked edge cases. Every generator takes a random.Random, and those of
number texts the decimal separator too."""
import decimal
import itertools
import math
from fractions import Fraction as F

import model as M

decimal.getcontext().prec = 200

JUNK = ["\t", "\u00a0", "_", "'", "x", "e", "E", "ee", "+", "-", "--", "+-", "$", "&H", "0x", "h",
        "\u0665", "\uff15", "..", ",,", " ", "  ", "inf", "NaN", "d", "/", "*", "\u2212", "%"]


def other(sep):
    return "," if sep == "." else "."


def render(dec, sig, sep, rng, style=None):
    """A decimal text of dec (Decimal, Fraction or number) rounded to sig
    significant digits, in positional or exponent style."""
    if isinstance(dec, F):
        dec = decimal.Decimal(dec.numerator) / decimal.Decimal(dec.denominator)
    dec = decimal.Decimal(dec)
    neg = dec < 0
    dec = abs(dec)
    if dec == 0:
        digits, exp10 = "0", 0
    else:
        t = dec.normalize(decimal.Context(prec=sig, rounding=decimal.ROUND_HALF_EVEN)).as_tuple()
        digits = "".join(map(str, t.digits))
        exp10 = t.exponent      # value = int(digits) * 10**exp10
    if style is None:
        style = rng.choice(["pos", "pos", "pos", "exp", "expfrac"])
    if style == "pos":
        if exp10 >= 0:
            body = digits + "0" * exp10
            if rng.random() < 0.2:
                body += sep
        else:
            intpart = digits[:len(digits) + exp10] if len(digits) + exp10 > 0 else ""
            frac = digits[len(digits) + exp10:] if len(digits) + exp10 > 0 else "0" * (-exp10 - len(digits)) + digits
            if not intpart and rng.random() < 0.7:
                intpart = "0"
            body = intpart + sep + frac
            if rng.random() < 0.2:
                body += "0" * rng.randint(1, 4)
    else:
        # mantissa with a point after the first digit (or an integer mantissa)
        if style == "expfrac" and len(digits) > 1:
            mant = digits[0] + sep + digits[1:]
            e = exp10 + len(digits) - 1
        else:
            mant = digits
            e = exp10
        letter = rng.choice("eE")
        if e < 0:
            es = "-" + str(-e)
        else:
            es = rng.choice(["", "+"]) + str(e)
        if rng.random() < 0.15:
            es = es[0] + "0" + es[1:] if es[:1] in "+-" else "0" + es
        body = mant + letter + es
    if neg:
        body = "-" + body
    elif rng.random() < 0.05:
        body = "+" + body
    return body


def loguniform(rng, lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def typical(rng, sep, lo, hi):
    v = decimal.Decimal(repr(loguniform(rng, lo, hi)))
    return render(v, rng.randint(1, 8), sep, rng, rng.choice(["pos"] * 5 + ["exp", "expfrac"]))


def many_digits(rng, sep, lo, hi):
    v = decimal.Decimal(repr(loguniform(rng, lo, hi)))
    sig = rng.randint(15, 25)
    # extend with random digits beyond the 17 that repr gives
    t = v.as_tuple()
    digs = "".join(map(str, t.digits)) + "".join(rng.choice("0123456789") for _ in range(sig))
    digs = digs[:sig]
    d = decimal.Decimal(int(digs)).scaleb(t.exponent - (len(digs) - len(t.digits)))
    return render(d, sig, sep, rng)


def tie_digits(rng, sep, lo, hi):
    """A text whose digits end in 5 (or 50..0) at the 4th, 6th, 15th, 16th,
    18th or 19th significant place."""
    v = decimal.Decimal(repr(loguniform(rng, lo, hi)))
    place = rng.choice([3, 4, 5, 6, 7, 15, 16, 17, 18, 19])
    t = v.normalize(decimal.Context(prec=place - 1)).as_tuple()
    digs = "".join(map(str, t.digits)).ljust(place - 1, "0") + "5" + "0" * rng.choice([0, 0, 1, 3])
    d = decimal.Decimal(int(digs)).scaleb(t.exponent - (len(digs) - len(t.digits)))
    return render(d, len(digs), sep, rng, "pos" if rng.random() < 0.7 else "expfrac")


def exponent_text(rng, sep, lo=None, hi=None):
    mant = rng.choice(["1", "2", "5", "9", "1" + sep + "5", "12" + sep + "34", sep + "5", "3" + sep,
                       "0", "0" + sep + "0001", "123456789012345678901", "1" + sep + "18973149535723176502",
                       "1" + sep + "1897314953572317650", "1" + sep + "7976931348623157", "1" + sep + "79769313486231581",
                       "4" + sep + "9", "2" + sep + "4703282292062327", "3" + sep + "6451995318824746",
                       "3" + sep + "64519953188247460253", "1" + sep + "82", "6" + sep + "5"])
    if rng.random() < 0.3:
        mant = typical(rng, sep, 1e-3, 1e3).split("e")[0].split("E")[0]
    e = rng.choice(["", "0", "3", "27", "28", "31", "32", "33", "63", "64", "308", "309", "310", "320",
                    "323", "324", "325", "400", "499", "500", "0500", "00499", "501", "4931", "4932", "4933",
                    "4950", "4951", "4952", "4966", "4999", "5000", "49999", "511", "512", "513", "1023",
                    "1024", "5119", "5120", "600", str(rng.randint(0, 600)), str(rng.randint(0, 5200))])
    sign = rng.choice(["", "", "+", "-", "-"])
    return mant + rng.choice("eE") + sign + e


def near_range(rng, sep):
    """Texts near the double and extended range limits."""
    pick = rng.choice([
        # largest double and the tie above it
        lambda: render(F(M.DBL.max), rng.randint(15, 24), sep, rng, "expfrac"),
        lambda: render(F(M.DBL.max) + F(2) ** 970 * rng.choice([-1, 0, 1]) / 1, rng.randint(17, 24), sep, rng, "expfrac"),
        # smallest subnormal double and half of it
        lambda: render(F(2) ** -1074 * rng.choice([F(1, 2), F(1), F(3, 2), F(2)]), rng.randint(3, 24), sep, rng, "expfrac"),
        lambda: render(F(2) ** -1022 * rng.choice([F(1), F(1, 2), F(3, 4)]), rng.randint(3, 24), sep, rng, "expfrac"),
        # largest extended and the tie above it
        lambda: render(F(M.EXT.max) * (1 + F(rng.choice([-2, -1, 0, 1, 2]), 2 ** 65)), rng.randint(17, 24), sep, rng, "expfrac"),
        # extended subnormals
        lambda: render(F(2) ** -16445 * rng.choice([F(1, 2), F(1), F(3, 2), F(5), F(2) ** 40]), rng.randint(2, 22), sep, rng, "expfrac"),
        lambda: render(F(2) ** -16382 * rng.choice([F(1), F(1, 2), F(1, 3)]), rng.randint(2, 22), sep, rng, "expfrac"),
        # many fraction digits that push k below -5120 or near it
        lambda: "0" + sep + "0" * rng.randint(4940, 4960) + "".join(rng.choice("123456789") for _ in range(rng.randint(1, 200))),
        lambda: "1" + "0" * rng.randint(150, 200) + sep + "0" * rng.randint(4900, 5000) + "1" + "E-" + rng.choice(["10", "100", "400"]),
        lambda: "1" + "0" * rng.randint(4925, 4940),
        lambda: "0" + sep + "0" * rng.randint(300, 340) + "1",
    ])
    return pick()


def junk(rng, sep, lo, hi):
    base = typical(rng, sep, lo, hi)
    j = rng.choice(JUNK + [other(sep), sep, " "])
    pos = rng.randint(0, len(base))
    choice = rng.random()
    if choice < 0.4:
        return base[:pos] + j + base[pos:]
    if choice < 0.6 and base:
        return base[:pos] + j + base[pos + 1:]
    if choice < 0.8:
        return " " * rng.randint(0, 3) + base + " " * rng.randint(0, 3)
    return rng.choice(["", " ", "   ", sep, " " + sep + " ", "+", "-", "-" + sep, "+" + sep + "e", "e5",
                       sep + "e-3", "5" + sep, "-" + sep + "5", "00", "-0", "+0" + sep + "0e0", "1e", "1E+",
                       "1e-", "0x10", "$10", "&H10", "1" + other(sep) + "5", "1 5", "5 ", " 5", "\t5", "5\t",
                       "1e5.5", "1" + sep + "2" + sep + "3", "++1", "-+1", "1-", "1e--1", "1e+-1", "E", "e"])


def zero(rng, sep, lo=None, hi=None):
    return rng.choice(["0", "-0", "+0", "0" + sep + "0", "-0" + sep, sep, "-" + sep, "0e5", "-0e-5", "0E4999",
                       "0" + sep + "00000e-4000", "000", " 0 ", "0e0", "-" + sep + "0e+0", "0" * 30,
                       "0" + sep + "0" * 30])


def number(rng, sep, lo, hi):
    r = rng.random()
    if r < 0.30:
        return typical(rng, sep, lo, hi)
    if r < 0.45:
        return many_digits(rng, sep, lo, hi)
    if r < 0.58:
        return tie_digits(rng, sep, lo, hi)
    if r < 0.68:
        return exponent_text(rng, sep)
    if r < 0.74:
        return near_range(rng, sep)
    if r < 0.90:
        return junk(rng, sep, lo, hi)
    if r < 0.95:
        return zero(rng, sep)
    # anything: a wide range
    return typical(rng, sep, 1e-30, 1e30) if rng.random() < 0.5 else many_digits(rng, sep, 1e-300, 1e300)


def exact_double_text(x, sep, rng):
    """A text that reads back to the double x (exact decimal, or 17..25
    digits, checked with the model)."""
    for sig in [17, 18, 19, 20, 25, 40]:
        t = render(F(x), sig, sep, rng, "pos" if rng.random() < 0.5 else "expfrac")
        try:
            if M.to_double(M.str_to_float(t, sep)) == x:
                return t
        except M.CalcError:
            pass
    return None


def next_double(x, up=True):
    x = F(x)
    e = max(M._floor_log2(abs(x)), -1022)
    ulp = F(2) ** (e - 52)
    return x + ulp if up else x - ulp


def calibration_shunt(rng, sep):
    """Shunt texts aimed at interesting calibration values and currents."""
    r = rng.random()
    if r < 0.25:
        # resistance near 5.12 / N for N near boundaries or random, and near N + 1/2
        N = rng.choice([0, 1, 2, 5, 51, 2048, 16383, 16384, 32766, 32767, 32768, 32769, 65535, 65536,
                        65537, 98303, 2 ** 31 - 1, 2 ** 31, 2 ** 32, 2 ** 53, 2 ** 62, 2 ** 63,
                        rng.randint(1, 40000), rng.randint(1, 10 ** 9), 10 ** rng.randint(9, 20)])
        target = F(N) + rng.choice([F(0), F(1, 2), F(1, 2), F(-1, 2), F(1, 3), F(rng.randint(-9, 9), 10)])
        if target <= 0:
            target = F(1, 4)
        x = M.to_double(F(512, 100) / target)
        for _ in range(rng.randint(0, 3)):
            x = next_double(x, rng.random() < 0.5)
        t = exact_double_text(x, sep, rng) if rng.random() < 0.6 else render(F(512, 100) / target, rng.randint(4, 20), sep, rng)
        if t is None:
            t = render(F(512, 100) / target, 20, sep, rng)
        if rng.random() < 0.1:
            t = "-" + t
        return t
    if r < 0.40:
        # maximum current on a 3-decimal tie or near 100.000, 10.000, 1000.000
        amps = rng.choice([F(rng.randint(0, 3000) * 2 + 1, 16), F(999995, 10000), F(99995, 10000),
                           F(9999995, 10000), F(rng.randint(1, 99999) * 10 + 5, 10000), F(100), F(10)])
        x = M.to_double(M.C_0_08192 / amps)
        for _ in range(rng.randint(0, 2)):
            x = next_double(x, rng.random() < 0.5)
        t = exact_double_text(x, sep, rng)
        return t if t is not None else render(F(x), 25, sep, rng)
    if r < 0.55:
        return typical(rng, sep, 0.0001, 10)
    if r < 0.62:
        return render(F(512, 100) / F(rng.randint(1, 40000)), rng.randint(2, 25), sep, rng)
    return number(rng, sep, 1e-6, 1e4)


ADDRESSES = ["&H40", "&h4f", "&H4", "40", "&H400", "", "&H", "&H41", " &H40 ", "-1", "&HFF", "0x40", "&H4O",
             "\u00a0&H40", "&H40,&H00", "é", "\"", "\\", "&H40\t"]


def address(rng):
    if rng.random() < 0.85:
        return rng.choice(ADDRESSES)
    return "".join(rng.choice("&H0123456789ABCDEFabcdefxg ,.-") for _ in range(rng.randint(0, 8)))


def dyadic_text(rng, sep, scale):
    """A text whose value times 1/scale is a dyadic number with a tie in its
    decimal expansion (odd/64 and friends, or 15 to 19 digits ending in 5)."""
    kind = rng.random()
    if kind < 0.5:
        j = rng.randint(1, 12)
        q = F(rng.randint(0, 10 ** rng.randint(1, 6)) * 2 + 1, 2 ** j)
    else:
        # 15..19 significant digits, the last one 5: n/2 with n odd
        nd = rng.randint(15, 19)
        n = rng.randint(10 ** (nd - 1), 10 ** nd - 1) | 1
        q = F(n, 2 * 10 ** rng.randint(0, nd))
        # keep it dyadic: replace with n / 2**j
        j = rng.randint(1, 10)
        q = F(n, 2 ** j)
        while q >= 2 ** 53 / 2 ** j:
            q /= 2
    if rng.random() < 0.5:
        q = q / 2 ** rng.randint(0, 30)
    return render(q * scale, 40, sep, rng, "pos"), q


def configuration_choices(rng):
    """One entry of each list, or None for a list with nothing selected."""
    return tuple(rng.choice([None] + entries)
                 for entries in (M.AVERAGING, M.CONVERSION_TIMES, M.CONVERSION_TIMES, M.MODES))


def every_configuration():
    lists = [[None] + entries for entries in (M.AVERAGING, M.CONVERSION_TIMES, M.CONVERSION_TIMES, M.MODES)]
    return itertools.product(*lists)


OLD_CALIBRATIONS = ["&H08,&H00", "&H0A,&H1F", "&H0a,&H1f", "&H08, &H00", "&H08&H00", "H08,H00", "&H08,&H0",
                    "&H08,  &H1F", "&h08,&h00", "&H8,&H00", "&H08,00", "&H08", "", "&H7F,&HFF", "&H00,&H01",
                    "&H00,&H00", "&HFF,&HFF", "&H80,&H00", "&H40,&H00", "&H7F,&HFE"]
OLD_VALUES = [1, 2, 3, 5, 7, 100, 2048, 2591, 16384, 32766, 32767, 32768, 65535]


def old_bytes(value):
    return "&H%02X,&H%02X" % divmod(value, 256)


def old_calibration(rng):
    """Old calibration texts: the written forms, their parts recombined with
    other prefixes, separators and trailing junk, and texts from a small alphabet."""
    r = rng.random()
    if r < 0.25:
        return rng.choice(OLD_CALIBRATIONS)
    if r < 0.45:
        return old_bytes(rng.choice(OLD_VALUES + [rng.randint(0, 65535)]))
    if r < 0.6:
        alphabet = list("&HHHh0123456789ABCDEFaf,,  x$-+") + ["\U0001F600", "\u00a0"]
        return "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 14)))
    hexdigits = "0123456789ABCDEFabcdef"
    high = "".join(rng.choice(hexdigits) for _ in range(rng.choice([2, 2, 2, 1, 0, 3])))
    low = "".join(rng.choice(hexdigits) for _ in range(rng.choice([2, 2, 2, 1, 0, 3])))
    text = (rng.choice(["", "", "", " ", "I2C WRITE &H40,&H00,&H03,&H05,", "x"])
            + rng.choice(["&H", "&H", "H", "&h", "", " &H", "0x", "&H "]) + high
            + rng.choice([",", ",", ", ", ",  ", ",   ", "", " ", ";", ",\t", "  ,  ", ",\u00a0", "\U0001F600",
                          "H", "HH"])
            + rng.choice(["&H", "&H", "H", "&h", "", "&H ", "$"]) + low
            + rng.choice(["", "", "", " ", "  ", "x", "H", ",", "&H00", "zz", "'", "\U0001F600", "\u00e9",
                          "\u00a0"]))
    if rng.random() < 0.1:
        text = "".join(c.swapcase() if rng.random() < 0.3 else c for c in text)
    return text


def reading(rng, sep):
    """A plain reading as a meter or the BASIC program shows it."""
    whole = str(rng.randint(0, 10 ** rng.randint(0, 4)))
    if rng.random() < 0.7:
        return whole + sep + "".join(rng.choice(M.DIGITS) for _ in range(rng.randint(1, 6)))
    return whole



def current_correction_case(rng, sep):
    """(old, address, displayed, metered)."""
    addr = address(rng) if rng.random() < 0.1 else "&H40"
    r = rng.random()
    if r < 0.45:
        displayed = number(rng, sep, 0.01, 100)
        metered = displayed if rng.random() < 0.15 else number(rng, sep, 0.01, 100)
        return (old_calibration(rng), addr, displayed, metered)
    if r < 0.75:
        # the corrected value aimed at a limit of the register, of Round, or at a tie
        old = rng.choice(OLD_VALUES + [rng.randint(1, 65535)])
        target = F(rng.choice([32767, 32768, 0, -1, 65535, 65536, 16384, 2048, 2 ** 63, -2 ** 63,
                               rng.randint(0, 40000)]))
        target += F(rng.choice([0, 0, 1, -1]), 2) + F(rng.choice([0, 0, 1, -1]), 10 ** rng.randint(6, 18))
        shown = F(rng.randint(1, 10 ** 6), 10 ** rng.randint(0, 6))
        displayed = str(shown.numerator) if shown.denominator == 1 and rng.random() < 0.5 \
            else render(shown, rng.randint(1, 8), sep, rng)
        metered = render(target * shown / old, rng.choice([6, 12, 17, 19, 21, 25]), sep, rng)
        return (old_bytes(old), addr, displayed, metered)
    # small integers: exact ratios and ties
    old = rng.choice([1, 2, 3, 5, 9, 2048, 32767, 10000])
    displayed = ("-" if rng.random() < 0.3 else "") + str(rng.choice([1, 2, 4, 8, 10, 16, 3, 7, 1000]))
    return (old_bytes(old), addr, displayed, str(rng.randint(-20, 40000)))


MULTIPLIERS = ["0.00125", "0.0012812", "0.001", "0.00126", "1", "300", "-0.00125", "214.7483647", "214.7483648",
               "922337203685.477", "922337203685.4775", "922337203685.47758", "-922337203685.4775",
               "-922337203685.4775808", "-922337203685.47758", "1E11", "1E12", "0.00000005", "0.00000015",
               "0.00000025", "0.000000049999", "1E-20"]


def voltage_correction_case(rng, sep):
    """(multiplier, displayed, metered)."""
    r = rng.random()
    if r < 0.4:
        displayed = number(rng, sep, 0.1, 30)
        metered = displayed if rng.random() < 0.15 else number(rng, sep, 0.1, 30)
        multiplier = number(rng, sep, 1e-4, 1) if rng.random() < 0.5 else "0" + sep + "00125"
        return (multiplier, displayed, metered)
    if r < 0.7:
        displayed = reading(rng, sep)
        metered = reading(rng, sep) if rng.random() < 0.7 else displayed
        multiplier = rng.choice(MULTIPLIERS + ["0.00" + "".join(rng.choice(M.DIGITS) for _ in range(rng.randint(1, 12)))])
        return (multiplier.replace(".", sep), displayed, metered)
    if r < 0.85:
        # results of every magnitude, and dyadic ones whose expansion ends just after the 15th digit
        if rng.random() < 0.5:
            digits = "".join(rng.choice(M.DIGITS) for _ in range(rng.randint(1, 19))).lstrip("0") or "1"
            multiplier = digits[0] + sep + digits[1:] + "E" + str(rng.randint(-9, 12))
        else:
            multiplier = "%d%s%s" % (rng.randint(10 ** 10, 922337203684), sep,
                                     rng.choice(["0625", "1875", "5625", "9375", "125", "375", "5", "03125", "0078125"]))
        displayed = rng.choice(["1", "2", "0" + sep + "5", "3", "12" + sep + "5", reading(rng, sep)])
        metered = reading(rng, sep) if rng.random() < 0.3 else displayed
        return (multiplier, displayed, metered)
    # the scaled value on a tie of the seventh decimal place
    scaled = F(2 * rng.randint(0, 10 ** rng.randint(3, 12)) + 1, 2)
    if rng.random() < 0.5:
        return (render(scaled / 10 ** 7, 20, sep, rng), "1", "1")
    meter = F(rng.randint(1, 10 ** 5), 10 ** rng.randint(0, 4))
    shown = F(rng.randint(1, 10 ** 5), 10 ** rng.randint(0, 4))
    return (render(scaled / 10 ** 7 * shown / meter, rng.choice([10, 15, 19, 22]), sep, rng),
            render(shown, 8, sep, rng), render(meter, 8, sep, rng))
