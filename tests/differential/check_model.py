"""The model against the written examples (run: python3 check_model.py)."""
import sys
from fractions import Fraction as F
import model as M

fails = []


def eq(what, got, want):
    if got != want:
        fails.append("%s: got %r want %r" % (what, got, want))


def raises(what, fn, msg):
    try:
        r = fn()
    except M.CalcError as e:
        eq(what, e.message, msg)
        return
    fails.append("%s: no failure, got %r" % (what, r))


# StrToFloat, full stop
for text, want in [
    ("0.0025", M.ext(F("0.0025"))), (" 30 ", F(30)), ("+5", F(5)), ("1e3", F(1000)),
    ("12.5e-1", F(5, 4)), (".5", F(1, 2)), ("5.", F(5)), (".", F(0)), ("1E", F(1)),
    ("1E0500", M.ext(M.ext(F(10) ** 20) * M.ext(F(10) ** 480))),
]:
    eq("StrToFloat " + text, M.str_to_float(text, "."), want)
# 25 significant digits are accepted
M.str_to_float("1234567890123456789012345", ".")
for text in ["", "   ", "1,5", "1 000", "&H40", "$40", "\t1", "1.2.3", "E5", "+", "-",
             "1E5000", "2E4932", "0.0025 x", "inf", "NaN", "1e5 5"]:
    raises("StrToFloat bad " + repr(text), lambda: M.str_to_float(text, "."), M.float_msg(text))
raises("comma sep", lambda: M.str_to_float("0.0025", ","), M.float_msg("0.0025"))
eq("comma sep ok", M.str_to_float("0,0025", ","), M.ext(F("0.0025")))
# |k| <= 27 and <= 19 digits is nearest
for text in ["1234567890123456789e8", "0.000000000000000000000000001", "987654321987654321e-27"]:
    num = F(text.replace("e", "E").split("E")[0]) * (F(10) ** int(text.split("e")[1]) if "e" in text else 1)
    eq("nearest " + text, M.str_to_float(text, "."), M.ext(num))

# StrToInt
for text, want in [("2048", 2048), ("$08", 8), ("$0D", 13), ("$0d", 13), ("0x1F", 31), ("X10", 16),
                   (" 12", 12), ("08", 8), ("-2147483648", -2147483648), ("2147483647", 2147483647),
                   ("$FFFFFFFF", -1), ("-$10", -16), ("$000000001", 1)]:
    eq("StrToInt " + text, M.str_to_int(text), want)
for text in ["12 ", "$", "", "2147483648", "$100000000", "1.0", "1E3", "$ 8", "--5", "-2147483649"]:
    raises("StrToInt bad " + repr(text), lambda: M.str_to_int(text), M.int_msg(text))

# FloatToStr
for v, want in [(2048, "2048"), (M.ext(F("32.768")), "32.768"), (F("19.999999999999996"), "20"),
                (M.ext(F("1.2345678")), "1.2345678"), (M.ext(F("0.0001")), "0.0001"),
                (M.ext(F("0.00001")), "1E-5"), (M.ext(F("0.00003")), "3E-5"),
                (M.ext(F("1.5E-7")), "1.5E-7"), (999999999999999, "999999999999999"),
                (10 ** 15, "1E15"), (1234567890123456, "1.23456789012346E15"), (F(-5, 2), "-2.5"),
                (M.ext(F(2, 3)), "0.666666666666667"), (0, "0")]:
    eq("FloatToStr %s" % v, M.float_to_str(F(v), "."), want)
eq("FloatToStr comma", M.float_to_str(M.ext(F("32.768")), ","), "32,768")
eq("FloatToStr comma 1.5E15", M.float_to_str(F(15 * 10 ** 14), ","), "1,5E15")

# FormatFloat
for v, want in [("32.768", "32.768"), ("5", "05.000"), ("0.8192", "00.819"), ("3.2768", "03.277"),
                ("2.0625", "02.063"), ("99.9996", "100.000"), ("123.4567", "123.457"),
                ("-5", "-05.000"), ("-0.0005", "-00.001"), ("-0.0001", "00.000")]:
    eq("FormatFloat 00.000 " + v, M.format_float(2, 3, M.ext(F(v)), "."), want)
for v, want in [("0.0025", "0.00250"), ("0.015625", "0.01563"), ("0.000005", "0.00001"),
                ("0.000004", "0.00000"), ("0.999996", "1.00000"), ("1E18", "1E18"),
                ("1E17", "100000000000000000.00000")]:
    eq("FormatFloat 0.00000 " + v, M.format_float(1, 5, M.ext(F(v)), "."), want)
eq("FormatFloat comma", M.format_float(2, 3, M.ext(F("32.768")), ","), "32,768")

# IntToHex, Round
for v, want in [(0, "0000"), (2048, "0800"), (16969, "4249"), (32767, "7FFF"), (-1, "FFFFFFFF"),
                (-25536, "FFFF9C40"), (-32768, "FFFF8000")]:
    eq("IntToHex %d" % v, M.int_to_hex(v), want)
for v, want in [("0.5", 0), ("1.5", 2), ("2.5", 2), ("3.5", 4), ("-2.5", -2), ("2048.4999", 2048)]:
    eq("Round " + v, M.round_int64(M.ext(F(v))), want)
raises("Round 1E19", lambda: M.round_int64(F(10 ** 19)), M.MSG_INVALID)
raises("1/0", lambda: M.div(F(1), F(0)), M.MSG_ZERODIV)
raises("0/0", lambda: M.div(F(0), F(0)), M.MSG_INVALID)
raises("1E400 to double", lambda: M.to_double(M.str_to_float("1E400", ".")), M.MSG_OVERFLOW)

# calibration examples
def cal(shunt, addr="&H40", sep="."):
    fields, err = M.calibration(shunt, addr, sep)
    return [t for _, t in fields], err

for shunt, e1, e3, e4, e5 in [
    ("0.0025", "32.768", "2048", "&H08 &H00", "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"),
    ("0.001", "81.920", "5120", "&H14 &H00", "I2C WRITE &H40,&H00,&H03,&H05,&H14,&H00"),
    ("0.0015", "54.613", "3413", "&H0D &H55", "I2C WRITE &H40,&H00,&H03,&H05,&H0D,&H55"),
    ("0.0003", "273.067", "17067", "&H42 &HAB", "I2C WRITE &H40,&H00,&H03,&H05,&H42,&HAB"),
    ("0.1", "00.819", "51", "&H00 &H33", "I2C WRITE &H40,&H00,&H03,&H05,&H00,&H33"),
    ("1", "00.082", "5", "&H00 &H05", "I2C WRITE &H40,&H00,&H03,&H05,&H00,&H05"),
]:
    eq("calibration " + shunt, cal(shunt), ([e1, e3, e4, e5], None))
eq("cal 10.2399", cal("10.2399")[0][1:3], ["1", "&H00 &H01"])
eq("cal 10.2401", cal("10.2401")[0][1:4], ["0", "&H00 &H00", "I2C WRITE &H40,&H00,&H03,&H05,&H00,&H00"])
eq("cal 0.0001563", cal("0.0001563")[0][1:3], ["32758", "&H7F &HF6"])
eq("cal 0", cal("0"), ([], M.MSG_ZERODIV))
eq("cal empty", cal(""), ([], M.float_msg("")))
eq("cal 0,0025", cal("0,0025"), ([], M.float_msg("0,0025")))
eq("cal &H41", cal("0.0025", "&H41")[0][3], "I2C WRITE &H41,&H00,&H03,&H05,&H08,&H00")
eq("cal empty address", cal("0.0025", "")[0][3], "I2C WRITE ,&H00,&H03,&H05,&H08,&H00")
eq("cal comma", cal("0,0025", sep=",")[0][0], "32,768")
eq("cal 1e-20", cal("1e-20")[1], M.MSG_INVALID)
eq("cal 1e-9", cal("1e-9")[1], M.int_msg("5120000000"))
eq("cal 0.0001", cal("0.0001"), (["819.200", "51200"], "Calibration value 51200 is outside the register range 0 to 32767"))
eq("cal 1e400", cal("1e400"), ([], M.MSG_OVERFLOW))

# shunt calculators
for cur, mv, want in [("30", "75", "0.00250 ohms"), ("7", "75", "0.01071 ohms"), ("3", "100", "0.03333 ohms"),
                      ("100", "75", "0.00075 ohms"), ("0.5", "50", "0.10000 ohms"), ("-30", "75", "-0.00250 ohms")]:
    eq("resistance %s %s" % (cur, mv), M.shunt_resistance(cur, mv, "."), ([("Edit8", want)], None))
eq("resistance 0", M.shunt_resistance("0", "75", "."), ([], M.MSG_ZERODIV))
eq("resistance 0/0", M.shunt_resistance("0", "0", "."), ([], M.MSG_INVALID))
eq("resistance empty", M.shunt_resistance("", "", "."), ([], M.float_msg("")))
eq("resistance bad 2nd", M.shunt_resistance("1", "x", "."), ([], M.float_msg("x")))
for mv, ohms, want in [("50", "0.00125", "40 amps"), ("75", "0.0025", "30 amps"),
                       ("50", "0.003", "16.6666666666667 amps"), ("10", "0.1", "0.1 amps"),
                       ("1", "3", "0.000333333333333333 amps")]:
    eq("current %s %s" % (mv, ohms), M.shunt_current(mv, ohms, "."), ([("Edit11", want)], None))
eq("current 0", M.shunt_current("50", "0", "."), ([], M.MSG_ZERODIV))
eq("current 0/0", M.shunt_current("0", "0", "."), ([], M.MSG_INVALID))
# configuration examples: None is a list with nothing selected
for choices, want in [
    ((None, None, None, None), "&H42,&H49"),
    (("1", "1100", "1100", "Shunt and bus continuous"), "&H41,&H27"),
    (("16", "332", "588", "Shunt volt continuous"), "&H44,&H9D"),
    (("1024", "8244", "8244", "Shunt and bus continuous"), "&H4F,&HFF"),
    (("1", "140", "140", "Power-down"), "&H40,&H00"),
    (("4", "204", "204", "Shunt volt triggered"), "&H42,&H49"),
    (("128", None, "4156", "Power down"), "&H48,&H74"),
]:
    eq("configuration %s" % (choices,), M.configuration(*choices, "&H40"),
       ([("Edit15", "I2C WRITE &H40,&H00,&H03,&H00," + want)], None))
eq("configuration empty address", M.configuration(None, None, None, None, ""),
   ([("Edit15", "I2C WRITE ,&H00,&H03,&H00,&H42,&H49")], None))

# GetOldCalibration; the low byte is looked for in the whole rest of the text
for text, want in [("&H08,&H00", 2048), ("&H0A,&H1F", 2591), ("&H0a,&H1f", 2591), ("&H08, &H00", 2048),
                   ("&H08&H00", 2048), ("H08,H00", 2048), ("&H08,&H0", 2048), ("&H08,  &H1F", 2079),
                   ("&H08,      &H1F", 2079), ("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", 0x4000),
                   ("&HFF,&HFF", 65535)]:
    eq("GetOldCalibration " + text, M.get_old_calibration(text), want)
for text, converted in [("&h08,&h00", "$&h"), ("&H8,&H00", "$8,"), ("&H08,00", "$,0"), ("&H08", "$"),
                        ("", "$"), ("&H08,&H\U0001F600", "$\U0001F600"), ("&H08,\U0001F600", "$,\ud83d"), ("&H0\U0001F600,&H00", "$0\ud83d")]:
    raises("GetOldCalibration bad " + repr(text), lambda: M.get_old_calibration(text), M.int_msg(converted))


def current(displayed, metered, old="&H08,&H00", address="&H40", sep="."):
    return M.current_correction(old, address, displayed, metered, sep)


def statement(pointer_and_bytes, field, address="&H40"):
    return ([(field, "I2C WRITE %s,&H00,&H03,%s" % (address, pointer_and_bytes))], None)


for displayed, metered, old, want in [
    ("10", "10.2", "&H08,&H00", "&H05,&H08,&H29"), ("5", "4.9", "&H08,&H00", "&H05,&H07,&HD7"),
    ("32.5", "32.8", "&H08,&H00", "&H05,&H08,&H13"), ("10", "10", "&H0A,&H1F", "&H05,&H0A,&H1F"),
    ("2", "5", "&H00,&H01", "&H05,&H00,&H02"), ("2", "7", "&H00,&H01", "&H05,&H00,&H04"),
    ("1", "16", "&H07,&HFF", "&H05,&H7F,&HF0"), ("2", "1", "&H00,&H01", "&H05,&H00,&H00"),
]:
    eq("current %s %s %s" % (old, displayed, metered), current(displayed, metered, old),
       statement(want, "LabeledEdit5"))
eq("current address", current("1", "1", address="&H41"), statement("&H05,&H08,&H00", "LabeledEdit5", "&H41"))
eq("current comma", current("10", "10,2", sep=","), statement("&H05,&H08,&H29", "LabeledEdit5"))
for displayed, metered, old, message in [
    ("", "", "&H08,&H00", M.float_msg("")), ("", "", "", M.int_msg("$")), ("1", "x", "&H08,&H00", M.float_msg("x")),
    ("0", "1", "&H08,&H00", M.MSG_ZERODIV), ("0", "0", "&H08,&H00", M.MSG_INVALID),
    ("1", "-1", "&H08,&H00", "Calibration value -2048 is outside the register range 0 to 32767"),
    ("1", "16", "&H08,&H00", "Calibration value 32768 is outside the register range 0 to 32767"),
    ("1", "1", "&HFF,&HFF", "Calibration value 65535 is outside the register range 0 to 32767"),
    ("1E-10", "1E10", "&H08,&H00", M.MSG_INVALID), ("1E-300", "1E300", "&H08,&H00", M.MSG_OVERFLOW),
    ("1", "1E400", "&H08,&H00", M.MSG_OVERFLOW),
]:
    eq("current fails %s %s %s" % (old, displayed, metered), current(displayed, metered, old), ([], message))


def voltage(displayed, metered, multiplier="0.00125", sep="."):
    return M.voltage_correction(multiplier, displayed, metered, sep)


for displayed, metered, multiplier, want in [
    ("12.5", "12.6", "0.00125", "0.00126"), ("12", "11.9", "0.00125", "0.0012396"),
    ("12", "12.3", "0.00125", "0.0012812"), ("10", "9.99", "0.00125", "0.0012488"),
    ("3", "3", "0.00125", "0.00125"), ("1", "1", "300", "300"), ("1", "1", "-300", "-300"),
    ("1", "1", "0.00000005", "0"), ("1", "1", "0.00000015", "2E-7"),
    ("1", "1", "922337203685.477", "922337203685.477"),
]:
    eq("voltage %s %s %s" % (multiplier, displayed, metered), voltage(displayed, metered, multiplier),
       ([("LabeledEdit6", want)], None))
eq("voltage comma", voltage("12", "12,3", "0,00125", ","), ([("LabeledEdit6", "0,0012812")], None))
for displayed, metered, multiplier, message in [
    ("", "", "0.00125", M.float_msg("")), ("1", "1", "", M.float_msg("")), ("0", "1", "0.00125", M.MSG_ZERODIV),
    ("0", "0", "0.00125", M.MSG_INVALID), ("1", "1", "1E20", M.MSG_INVALID),
    ("1", "1", "922337203685.4775", M.MSG_INVALID), ("1", "1E400", "0.00125", M.MSG_OVERFLOW),
]:
    eq("voltage fails %s %s %s" % (multiplier, displayed, metered), voltage(displayed, metered, multiplier),
       ([], message))

eq("dialog", M.dialog_text(M.float_msg("")), "'' is not a valid floating point value.")
eq("dialog2", M.dialog_text("a)"), "a)")

print("\n".join(fails) if fails else "model reproduces every example")
sys.exit(1 if fails else 0)
