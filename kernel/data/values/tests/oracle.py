"""Prints seeded random cases with the answers of Python's own decimal and datetime, one case a line."""

import datetime
import decimal
import operator
import random
import sys

CASES = 4000
LAST_PLACE = decimal.Decimal("1e-20")
OPERATIONS = {"+": operator.add, "-": operator.sub, "*": operator.mul, "/": operator.truediv}


def random_amount():
    alphabet = random.choice(["0123456789", "09", "0005"])
    whole, fraction = ("".join(random.choices(alphabet, k=random.randint(0, most))) for most in (19, 20))
    return f"{random.choice(['', '-'])}{whole or 0}.{fraction or 0}"


def money_case():
    left, sign, right = random_amount(), random.choice(list(OPERATIONS)), random_amount()
    try:
        exact = OPERATIONS[sign](decimal.Decimal(left), decimal.Decimal(right))
    except ArithmeticError:
        return left, sign, right, "overflow"
    result = exact.quantize(LAST_PLACE, decimal.ROUND_DOWN if sign == "/" else decimal.ROUND_HALF_UP)
    return left, sign, right, "overflow" if abs(result) >= 10**19 else f"{result + 0:.20f}"


def date_case():
    first = datetime.date(1800, 1, 1) + datetime.timedelta(random.randrange(150000))
    days = random.randrange(random.choice([40, 70000]))
    second = first + datetime.timedelta(days)
    return f"{first:%d.%m.%Y}", days, f"{second:%d.%m.%Y}", first.isoweekday() % 7


random.seed(1)
decimal.getcontext().prec = 100
for _ in range(CASES):
    print(*{"money": money_case, "dates": date_case}[sys.argv[1]]())
