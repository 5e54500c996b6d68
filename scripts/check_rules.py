#!/usr/bin/env python3
"""Fails on each line of app/ that applies a rule of the code by hand instead
of through the rule's one home (ApiResponse, ActionKey, the money text, the
amount field, PaymentStatus, PermissionChecker, the theme's colours).

Each shape of bypass is one entry of SHAPES: a name, the pattern that finds
it in a line's code (comments left out, texts kept), and what to use instead.
A line that must stay says why on that line, in a comment the check reads:

    foo(QColor(0x80FF0000));  // rules: allow colour-drops-alpha - the reason

An allow names its shape and gives a reason; one without a reason fails.
No list of exceptions is kept anywhere else.

Shapes marked ready=False are known and written, but app/ still holds
bypasses of them that are being mended: they fail only with --all, and
--counts shows how many each still finds.

  check_rules.py [--app DIR] [--all] [--counts]
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass


@dataclass(frozen=True)
class Shape:
    name: str
    pattern: str
    use: str  # what the line should use instead
    ready: bool = True
    # Only in these files (paths under app/ without the ending); none: everywhere.
    only: tuple = ()
    # Never in these files (the rule's own homes), in the same form.
    outside: tuple = ()

    def search(self, code):
        return re.search(self.pattern, code)

    def covers(self, shown):
        stem = os.path.splitext(shown.split("/", 1)[1] if "/" in shown else shown)[0]
        if stem in self.outside:
            return False
        return not self.only or stem in self.only


# A quoted text as it may stand in code: "x", u"x", QLatin1String("x"),
# QStringLiteral("x"), QString("x").
def quoted(words):
    return r'(?:QLatin1String|QStringLiteral|QString|QLatin1StringView)?\(?\s*u?"(?:' + words + r')"'


COMPARED = r'(?:==|!=|\.compare\(|QString::compare\()\s*'
# A blank between two joined texts: ' ', " ", QLatin1Char(' '), QStringLiteral(" ").
BLANK = r"""(?:QLatin1Char\(' '\)|QChar\(' '\)|QStringLiteral\(" "\)|QLatin1String\(" "\)|" "|' ')"""


# A text compared with a value, on either side of the comparison.
def compared(words):
    return COMPARED + quoted(words) + r'|' + quoted(words) + r'\)?\s*(?:==|!=)'

# The money roads: screens and payment machines that pay for something. A
# key of theirs dies with them, so each sends through the record of
# unsettled payments (UnsettledPayments::send) by what it pays for; none
# makes or holds one. Paths under app/, no ending.
MONEY_ROADS = (
    "checkout/checkout_state",
    "checkout/ui/finish_order_view",
    "bank_cards/bank_card_payment_machine",
    "bank_cards/ui/bank_card_payment_flow",
    "bank_cards/ui/bank_card_pages",
    "order/models/order_payment_machine",
    "order/ui/order_payment_flow_page",
    "order/ui/order_payment_confirmation_page",
    "wallet/ui/wallet_management_view",
    "wallet/ui/business_wallet_management_view",
    "wallet/ui/wallet_settings_sheet",
    "wallet/wallet_client",
    "business_user/services/payment_flow_machine",
    "business_user/ui/payment_flow_page",
    "gaming_session/new_gaming_session/gaming_session_payment_flow",
    "gaming_session/new_gaming_session/gaming_session_payment_flow_page",
    "custom_orders/custom_order_payment_flow",
    "custom_orders/ui/custom_order_payment_flow_page",
    "real_estate/ui/record_payment_view",
    "procurement/invoices/record_invoice_payment_dialog",
    "payments/ui/shared/payment_steps_page",
)

# A key made: declared as a value (a member, a local, a parameter by value),
# made with make_shared or new, or made in place.
KEY_MADE = (r'\b(?:Wallet)?ActionKey\s+[A-Za-z_]\w*\s*(?:[;{=(,)]|$)'
            r'|make_shared<\s*(?:app::)?(?:Wallet)?ActionKey\s*>'
            r'|\bnew\s+(?:app::)?(?:Wallet)?ActionKey\b'
            r'|\b(?:Wallet)?ActionKey\s*(?:\{\s*\}|\(\s*\))')

# The homes of keys: the key itself and the record of unsettled actions.
KEY_HOMES = ("services_and_utils/support/action_key", "services_and_utils/unsettled_payments")

SHAPES = [
    Shape("status-compared-with-2xx",
          r'statusCode\(\)\s*(?:==|!=|>=|<=|<|>)\s*(?:20[0-9]|300)\b'
          r'|\b(?:20[0-9]|300)\s*(?:==|!=|>=|<=|<|>)\s*\w*(?:\.|->)statusCode\(\)',
          "ApiResponse's verdict (succeeded(), created(), deleted())"),
    Shape("bodiless-key",
          r'\b\w*[Kk]ey\w*\s*(?:\.|->)\s*take\(\s*\)',
          "ActionKey::take(route, body) or ActionKey::post: a key belongs to one route and one body"),
    Shape("fixed-currency",
          r'"\s*(?:UGX|USD|KES|USh|Ush|KSh)\s*"',
          "the money text with the record's currency, else the business's"),
    # An amount written by hand and joined to its code by a blank, either way
    # round: the money text writes both, and drops the blank without a code.
    Shape("money-by-hand",
          r'(?:\w*(?:[Aa]mount|[Mm]oney|[Pp]rice)\w*|putCommas|decimalText|QString::number)\([^;]*\)\s*\+\s*' + BLANK +
          r'\s*\+\s*[\w.>-]*(?:[Cc]urrency|[Cc]ode|[Ss]ymbol)\w*(?:\(\))?'
          r'|\b\w*(?:[Cc]urrency|[Cc]ode|[Ss]ymbol)\w*(?:\(\))?\s*\+\s*' + BLANK +
          r'\s*\+\s*(?:TextService\(\)\.)?(?:putCommas|amountText|decimalText|QString::number)\(',
          "MoneyText::of with the record's currency, else the business's (the listings' form is MoneyText::listing())"),
    Shape("colour-drops-alpha",
          r'\bQColor\(\s*0x(?![Ff]{2})[0-9A-Fa-f]{8}u?\s*\)',
          "palette::fromArgb (QColor(QRgb) sets the alpha to opaque)",
          ready=True),
    Shape("number-from-widget-text",
          r'(?:text|toPlainText|currentText)\(\)(?:\.trimmed\(\)|\.simplified\(\))?'
          r'\.(?:toDouble|toFloat|toInt|toUInt|toLongLong|toULongLong)\(',
          "the one amount field (AmountInput) or readAmount with the field's rules",
          ready=True),
    Shape("payment-status-as-text",
          compared("successful"),
          "PaymentStatus (paid on \"successful\" or \"completed\", any case)"),
    Shape("role-tested-by-hand",
          compared("manager|director|cashier"),
          "PermissionChecker, which tests the acting person"),
    # A field of an answer's body picked by hand: nothing judged the answer
    # first, so a failure or a body of the wrong shape reads as data.
    Shape("body-field-by-hand",
          r'(?:\.|->)data\(\)\s*(?:\.find\(|\[\s*"|\.contains\(|\.value\(|\.at\(\s*")',
          "AnswerReader (record, list, recordMaybeUnder, listMaybeUnder, beside) and readRows/readRecord"),
    Shape("money-key-made",
          KEY_MADE,
          "UnsettledPayments::send or post(what it pays for, ...): a money road's own key dies with its screen",
          only=MONEY_ROADS),
    # A money road holding a key: any handle on one (a member, a local, a
    # getter, a key a caller hands in), or the record's taken by hand. The
    # record sends the road's action by what it pays for and settles the
    # attempt its answer answers, also when the screen is gone.
    Shape("money-key-held",
          r'std::shared_ptr<\s*(?:const\s+)?(?:app::)?(?:Wallet)?ActionKey\s*>'
          r'|\bUnsettledPayments::keyFor\s*\('
          r'|"attemptKey"',
          "UnsettledPayments::send or post(what it pays for, route, body, ...), keyOf to read the key, "
          "EarlierActionGate::pass/answer by the PaymentSubject; hand on the PaymentSubject, never a key",
          only=MONEY_ROADS),
    # The record's key taken by hand anywhere else: only the record takes,
    # settles and hands it on (Check again, the queue's answer).
    Shape("record-key-taken",
          r'\bUnsettledPayments::keyFor\s*\(',
          "UnsettledPayments::send or post to send, keyOf to read, checkAgain to look again",
          outside=MONEY_ROADS + KEY_HOMES),
    # A key of a form's own dies with the form: a creation filled in again in
    # a new form would make a second record.
    Shape("form-key-made",
          r'^(?!.*\bActionKey::creation\(\)).*(?:' + KEY_MADE + r')',
          "ActionKey::creation() for a creation (the record of unsettled actions keeps its key by business, "
          "route and body); UnsettledPayments::send or post for a money road",
          outside=MONEY_ROADS + KEY_HOMES),
    Shape("body-field-by-lenient-hand",
          r'\b(?:lenient::)?(?:at|optIntAt|intAt|boolAt|doubleAt|textAt|optTextAt)\(\s*\w+(?:\.|->)data\(\)\s*,',
          "AnswerReader (record, list, recordMaybeUnder, listMaybeUnder, beside) and readRows/readRecord"),
]

SOURCE = (".cpp", ".h", ".hpp", ".cc")
ALLOW = re.compile(r'rules:\s*allow\s+([a-z0-9-]+)\s*(?:[-\u2014:]+\s*)?(.*)')


def split_lines(text):
    """Yields (number, code, comments) per line: the code with every comment
    taken out (texts kept, so a code in quotes is seen) and the comments'
    own text."""
    in_block = False
    for number, line in enumerate(text.split("\n"), 1):
        code, comment = [], []
        i, n = 0, len(line)
        quote = None
        while i < n:
            c = line[i]
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    comment.append(line[i:])
                    i = n
                else:
                    comment.append(line[i:end])
                    i = end + 2
                    in_block = False
                continue
            if quote:
                code.append(c)
                if c == "\\" and i + 1 < n:
                    code.append(line[i + 1])
                    i += 2
                    continue
                if c == quote:
                    quote = None
                i += 1
                continue
            if line.startswith("//", i):
                comment.append(line[i + 2:])
                break
            if line.startswith("/*", i):
                in_block = True
                i += 2
                continue
            if c in "\"'":
                quote = c
            code.append(c)
            i += 1
        yield number, "".join(code), " ".join(comment)


def allowed(comment, shape):
    """None when the comment does not allow the shape; else the reason given
    (possibly empty)."""
    for m in ALLOW.finditer(comment):
        if m.group(1) == shape.name:
            return m.group(2).strip()
    return None


def scan(app, shapes):
    """Yields (file, line, shape, problem) for each bypass and each allow
    without a reason."""
    base = os.path.dirname(os.path.abspath(app))
    for directory, subdirs, files in os.walk(app):
        subdirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE):
                continue
            path = os.path.join(directory, name)
            shown = os.path.relpath(path, base).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for number, code, comment in split_lines(text):
                for shape in shapes:
                    if not shape.covers(shown) or not shape.search(code):
                        continue
                    reason = allowed(comment, shape)
                    if reason is None:
                        yield shown, number, shape, "use " + shape.use
                    elif not reason:
                        yield shown, number, shape, "allowed without a reason"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "app"))
    parser.add_argument("--all", action="store_true", help="also fail on the shapes not yet ready")
    parser.add_argument("--counts", action="store_true", help="print each shape's count, ready or not")
    args = parser.parse_args()
    app = os.path.normpath(args.app)
    if not os.path.isdir(app):
        sys.exit(f"no folder {app}")

    found = list(scan(app, SHAPES))
    enforced = [f for f in found if args.all or f[2].ready]
    for shown, number, shape, problem in enforced:
        print(f"{shown}:{number}: {shape.name}: {problem}")
    if args.counts:
        for shape in SHAPES:
            count = sum(1 for f in found if f[2] is shape)
            state = "ready" if shape.ready else "not yet ready"
            print(f"{shape.name} ({state}): {count}")
    if enforced:
        print(f"{len(enforced)} lines bypass a rule's home")
        return 1
    print("every checked rule goes through its home")
    return 0


if __name__ == "__main__":
    sys.exit(main())
