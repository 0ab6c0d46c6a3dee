"""A model of Velmora's number texts and of its six calculators, written from their description alone in exact rational arithmetic, so that it shares
no code and no C library with the program it checks.

Every floating-point value is a fractions.Fraction that has been rounded
explicitly to the format it lives in (extended: 64-bit significand; double:
53-bit significand), round to nearest, ties to even, with gradual underflow.
"""
from fractions import Fraction

# failures

class CalcError(Exception):
    def __init__(self, message):
        super().__init__(message)
        self.message = message


def float_msg(text):
    return "'%s' is not a valid floating point value" % text


def int_msg(text):
    return "'%s' is not a valid integer value" % text


MSG_ZERODIV = "Floating point division by zero"
MSG_INVALID = "Invalid floating point operation"
MSG_OVERFLOW = "Floating point overflow"


class _Overflow(Exception):
    pass


def dialog_text(message):
    """The error dialog's rule: a full stop is appended when the message is
    not empty and its last character's code is above that of the full stop."""
    if message and ord(message[-1]) > 0x2E:
        return message + "."
    return message

# binary floating-point formats

class Fmt:
    def __init__(self, prec, emin, emax):
        self.prec = prec            # significand bits, integer bit included
        self.emin = emin            # exponent of the smallest normal number
        self.emax = emax            # exponent of the largest binade
        self.max = Fraction((1 << prec) - 1) * Fraction(2) ** (emax - prec + 1)
        self.min_normal = Fraction(2) ** emin


EXT = Fmt(64, -16382, 16383)
DBL = Fmt(53, -1022, 1023)


def _pow2(e):
    return Fraction(1 << e) if e >= 0 else Fraction(1, 1 << -e)


def _floor_log2(a):
    """a > 0 (Fraction): the e with 2**e <= a < 2**(e+1)."""
    n, d = a.numerator, a.denominator
    e = n.bit_length() - d.bit_length()
    # now 2**(e-1) < a < 2**(e+1)
    if e >= 0:
        if n < (d << e):
            e -= 1
    else:
        if (n << -e) < d:
            e -= 1
    return e


def _round_half_even(x):
    """Fraction -> int, nearest, ties to even (explicit, not via round())."""
    n, d = x.numerator, x.denominator
    q, r = divmod(n, d)           # floor division; 0 <= r < d
    twice = 2 * r
    if twice > d or (twice == d and q % 2 == 1):
        q += 1
    return q


def rnd(x, fmt):
    """Round the exact value x to fmt; raises _Overflow beyond its range."""
    x = Fraction(x)
    if x == 0:
        return Fraction(0)
    neg = x < 0
    a = -x if neg else x
    e = max(_floor_log2(a), fmt.emin)
    q = e - (fmt.prec - 1)          # exponent of one unit in the last place
    n = _round_half_even(a / _pow2(q))
    r = n * _pow2(q)
    if r > fmt.max:
        raise _Overflow()
    return -r if neg else r


def ext(x):
    return rnd(x, EXT)

# checked extended arithmetic (the calculators' environment)

def _checked(x):
    try:
        return ext(x)
    except _Overflow:
        raise CalcError(MSG_OVERFLOW)


def add(a, b):
    return _checked(a + b)


def sub(a, b):
    return _checked(a - b)


def mul(a, b):
    return _checked(a * b)


def div(a, b):
    if b == 0:
        raise CalcError(MSG_INVALID if a == 0 else MSG_ZERODIV)
    return _checked(Fraction(a) / b)


def to_double(x):
    """A store of an extended value into a double variable."""
    try:
        return rnd(x, DBL)
    except _Overflow:
        raise CalcError(MSG_OVERFLOW)


def int64_to_double(n):
    return rnd(Fraction(n), DBL)     # never overflows for 64-bit values

# StrToFloat

DIGITS = "0123456789"
_POW_CACHE = {}


def _ext_pow10(n):
    if n not in _POW_CACHE:
        _POW_CACHE[n] = ext(Fraction(10) ** n)
    return _POW_CACHE[n]


def str_to_float(text, sep):
    try:
        return _str_to_float(text, sep)
    except _Overflow:
        raise CalcError(float_msg(text))


def _blanks_and_sign(text):
    """Where the digits start after leading blanks and one optional sign, and the sign."""
    i, n = 0, len(text)
    while i < n and text[i] == " ":
        i += 1
    neg = False
    if i < n and text[i] in "+-":
        neg = text[i] == "-"
        i += 1
    return i, n, neg


def _str_to_float(text, sep):
    bad = CalcError(float_msg(text))
    i, n, neg = _blanks_and_sign(text)
    a = Fraction(0)
    consumed = False
    while i < n and text[i] in DIGITS:
        a = ext(ext(a * 10) + int(text[i]))
        consumed = True
        i += 1
    f = 0
    if i < n and text[i] == sep:
        i += 1
        consumed = True
        while i < n and text[i] in DIGITS:
            a = ext(ext(a * 10) + int(text[i]))
            f += 1
            i += 1
    if not consumed:
        raise bad
    exponent = 0
    if i < n and text[i] in "Ee":
        i += 1
        eneg = False
        if i < n and text[i] in "+-":
            eneg = text[i] == "-"
            i += 1
        x = 0
        while i < n and text[i] in DIGITS:
            x = x * 10 + int(text[i])
            i += 1
            if x >= 500:
                break
        exponent = -x if eneg else x
    while i < n and text[i] == " ":
        i += 1
    if i != n:
        raise bad
    k = exponent - f
    if k <= -5120:
        v = Fraction(0)
    else:
        v = a
        m = abs(k)
        for p in (m % 32, 32 * ((m // 32) % 16), 512 * (m // 512)):
            if p == 0:
                continue
            factor = _ext_pow10(p)
            v = ext(v * factor) if k > 0 else ext(v / factor)
    return -v if neg else v

# StrToInt

HEXDIGITS = "0123456789abcdefABCDEF"


def str_to_int(text):
    bad = CalcError(int_msg(text))
    i, n, neg = _blanks_and_sign(text)
    hexa = False
    if i < n and text[i] in "$xX":
        hexa = True
        i += 1
    elif i + 1 < n and text[i] == "0" and text[i + 1] in "xX":
        hexa = True
        i += 2
    body = text[i:]
    if hexa:
        if not body or any(c not in HEXDIGITS for c in body):
            raise bad
        if len(body.lstrip("0")) > 8:
            raise bad
        v = int(body, 16)
        if neg:
            v = -v
        v &= 0xFFFFFFFF
        return v - (1 << 32) if v & 0x80000000 else v
    if not body or any(c not in DIGITS for c in body):
        raise bad
    v = int(body)
    if neg:
        v = -v
    if not -2147483648 <= v <= 2147483647:
        raise bad
    return v

# the 18-digit decimal form

def decimal18(v):
    """(negative, E, digits) with |v| ~ 0.digits x 10**E, 18 digits, or None
    for the zero form."""
    v = Fraction(v)
    if v == 0 or abs(v) < EXT.min_normal:
        return None
    a = abs(v)
    # E: the number of digits before the point: 10**(E-1) <= a < 10**E
    E = len(str(a.numerator)) - len(str(a.denominator))
    while a >= Fraction(10) ** E:
        E += 1
    while a < Fraction(10) ** (E - 1):
        E -= 1
    n = _round_half_even(a * Fraction(10) ** (18 - E))
    if n == 10 ** 18:
        n = 10 ** 17
        E += 1
    return (v < 0, E, str(n))


def cut(form, p):
    """Step 3 and 4 of the decimal form: returns (neg, E, digits) or None."""
    if form is None:
        return None
    neg, E, d = form
    if p < 0:
        return None
    if p < 18:
        keep = d[:p]
        if int(d[p]) >= 5:
            if p == 0:
                keep, E = "1", E + 1
            else:
                s = str(int(keep) + 1)
                if len(s) > p:      # carry out of the first digit
                    keep, E = "1", E + 1
                else:
                    keep = s
        d = keep
    d = d.rstrip("0")
    if not d:
        return None
    return (neg, E, d)


def float_to_str(v, sep):
    form = cut(decimal18(v), 15)
    if form is None:
        return "0"
    neg, E, d = form
    out = "-" if neg else ""
    if E > 15 or E < -3:
        out += d[0]
        if len(d) > 1:
            out += sep + d[1:]
        out += "E"
        if E - 1 < 0:
            out += "-"
        out += str(abs(E - 1))
    elif E >= 1:
        whole = d[:E].ljust(E, "0")
        out += whole
        if len(d) > E:
            out += sep + d[E:]
    else:
        out += "0" + sep + "0" * (-E) + d
    return out


def format_float(m, n, v, sep):
    """FormatFloat with a pattern of m zeros, a full stop and n zeros."""
    raw = decimal18(v)
    if raw is None:
        form = None
    else:
        form = cut(raw, raw[1] + n)
    if form is not None and form[1] > 18:
        return float_to_str(v, sep)
    if form is None:
        return "0" * m + sep + "0" * n
    neg, E, d = form
    if E > 0:
        whole = d[:E].ljust(E, "0")
        frac = d[E:]
    else:
        whole = ""
        frac = "0" * (-E) + d
    whole = whole.rjust(m, "0")
    frac = frac.ljust(n, "0")
    assert len(frac) == n
    return ("-" if neg else "") + whole + sep + frac


def int_to_hex(v, digits=4):
    return format(v & 0xFFFFFFFF, "X").rjust(digits, "0")


def round_int64(v):
    r = _round_half_even(Fraction(v))
    if r < -(1 << 63) or r > (1 << 63) - 1:
        raise CalcError(MSG_INVALID)
    return r

# the actions

C_0_08192 = ext(Fraction("0.08192"))
C_0_00512 = ext(Fraction("0.00512"))
C_32_768 = ext(Fraction("32.768"))
C_32768 = Fraction(32768)
C_1000 = Fraction(1000)


def split_hex_word(h):
    h = h.rjust(4, "0")
    return h[0:2], h[2:4]


def build_i2c_write(address, pointer, high, low):
    return "I2C WRITE " + address + ",&H00,&H03,&H" + pointer + ",&H" + high + ",&H" + low


def check_register_range(value):
    if not 0 <= value <= 32767:
        raise CalcError("Calibration value %d is outside the register range 0 to 32767" % value)


def calibration(shunt, address, sep):
    """ColorButton4Click: returns (fields, error message or None)."""
    fields = []
    try:
        resistor = to_double(str_to_float(shunt, sep))
        amps = to_double(div(C_0_08192, resistor))
        fields.append(("Edit1", format_float(2, 3, amps, sep)))
        current_lsb = to_double(div(amps, C_32768))
        cal = to_double(div(C_0_00512, mul(current_lsb, resistor)))
        cal = int64_to_double(round_int64(div(mul(cal, amps), C_32_768)))
        cal_str = float_to_str(cal, sep)
        fields.append(("Edit3", cal_str))
        value = str_to_int(cal_str)
        check_register_range(value)
        fdecimal = value & 0xFFFF
        hexresult = int_to_hex(fdecimal, 4)
        high, low = split_hex_word(hexresult)
        fields.append(("Edit4", "&H" + high + " &H" + low))
        fields.append(("Edit5", build_i2c_write(address, "05", high, low)))
    except CalcError as e:
        return fields, e.message
    return fields, None


AVERAGING = ["1", "4", "16", "64", "128", "256", "512", "1024"]
CONVERSION_TIMES = ["140", "204", "332", "588", "1100", "2116", "4156", "8244"]
MODES = ["Power-down", "Shunt volt triggered", "Bus voltage triggered", "Shunt and Bus triggered",
         "Power down", "Shunt volt continuous", "Bus volt continuous", "Shunt and bus continuous"]


def configuration(averaging, bus_time, shunt_time, mode, address):
    """ColorButton5Click: each choice is an entry of its list, or None when
    nothing is selected (index -1, whose absolute value is code 1)."""
    total = 0x4000
    for entry, entries, weight in ((averaging, AVERAGING, 512), (bus_time, CONVERSION_TIMES, 64),
                                   (shunt_time, CONVERSION_TIMES, 8), (mode, MODES, 1)):
        index = -1 if entry is None else entries.index(entry)
        total += abs(index) * weight
    high, low = split_hex_word(int_to_hex(total & 0xFFFF, 4))
    return [("Edit15", build_i2c_write(address, "00", high, low))], None


def _utf16_units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [data[i:i + 2] for i in range(0, len(data), 2)]


def _from_utf16(units):
    # a pair split by a cut stays a lone surrogate, as in the program's strings
    return b"".join(units).decode("utf-16-le", "surrogatepass")


def get_old_calibration(hexstring):
    """GetOldCalibration, counting characters in UTF-16 code units. The tail
    after the high byte is the whole rest of the text, so blanks after the
    comma do not cut the low byte short."""
    h = "H".encode("utf-16-le")
    text = _utf16_units(hexstring)
    if h in text:
        text = text[text.index(h) + 1:]
    tail = text[2:]
    high = str_to_int("$" + _from_utf16(text[:2]))
    if h in tail:
        tail = tail[tail.index(h) + 1:]
    low = str_to_int("$" + _from_utf16(tail[:2]))
    return high * 256 + low


def current_correction(old, address, displayed, metered, sep):
    """ColorButton1Click."""
    try:
        calibration_value = get_old_calibration(old)
        displayed_current = to_double(str_to_float(displayed, sep))
        meter_current = to_double(str_to_float(metered, sep))
        new_calibration = to_double(div(mul(Fraction(calibration_value), meter_current), displayed_current))
        value = round_int64(new_calibration)
        check_register_range(value)
        high, low = split_hex_word(int_to_hex(value & 0xFFFF, 4))
        return [("LabeledEdit5", build_i2c_write(address, "05", high, low))], None
    except CalcError as e:
        return [], e.message


C_TEN_MILLION = Fraction(10 ** 7)


def voltage_correction(multiplier, displayed, metered, sep):
    """ColorButton6Click; fInteger is kept in 64 bits, so a multiplier of 215
    or more is not wrapped."""
    try:
        displayed_voltage = to_double(str_to_float(displayed, sep))
        meter_voltage = to_double(str_to_float(metered, sep))
        present = str_to_float(multiplier, sep)
        new_calibration = to_double(div(mul(present, meter_voltage), displayed_voltage))
        new_calibration = to_double(mul(new_calibration, C_TEN_MILLION))
        f_integer = round_int64(new_calibration)
        new_calibration = to_double(div(Fraction(f_integer), C_TEN_MILLION))
        return [("LabeledEdit6", float_to_str(new_calibration, sep))], None
    except CalcError as e:
        return [], e.message


def shunt_resistance(current, millivolts, sep):
    """Button2Click."""
    try:
        cur = to_double(str_to_float(current, sep))
        volt = to_double(str_to_float(millivolts, sep))
        volt = to_double(div(volt, C_1000))
        q = div(volt, cur)
        return [("Edit8", format_float(1, 5, q, sep) + " ohms")], None
    except CalcError as e:
        return [], e.message


def shunt_current(millivolts, ohms, sep):
    """Button3Click."""
    try:
        volt = to_double(div(str_to_float(millivolts, sep), C_1000))
        res = to_double(str_to_float(ohms, sep))
        q = div(volt, res)
        return [("Edit11", float_to_str(q, sep) + " amps")], None
    except CalcError as e:
        return [], e.message
