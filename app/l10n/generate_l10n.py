#!/usr/bin/env python3
"""Turns the text tables in data/app_<code>.json into C++ sources.

The English file holds every key; a key "@name" beside it declares the one
placeholder of an argument text ({"placeholders": {"arg": {"type": T}}}, T one
of String, int, double, Object). The other files hold only the texts that have
a translation; the tables answer English for the rest.

Output (into the folder given):
  app_localizations_keys.h       enum of the keys, sorted by name
  app_localizations_accessors.inc one declaration per key, inside the class
  app_localizations_tables.cpp   the texts and the accessor definitions

The build fails when a file names an unknown key, a translation changes the
placeholder of its key, or the number of keys is not the expected one.
"""

import argparse
import json
import os
import re
import sys

LANGUAGES = ["en", "ga", "rw", "so", "sw"]
ARG_TYPES = {
    "String": "const QString&",
    "int": "qint64",
    "double": "double",
    "Object": "const QVariant&",
}


# C++ words that a key may not be: such a key's enumerator and accessor get a
# trailing "_" (delete_(), or_()); its name in the tables stays the key.
RESERVED = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq
signals slots emit foreach forever
text textOf hasOwnText keyName keyFromName takesArgument withArgument localeName
""".split())


def ident(key):
    return key + "_" if key in RESERVED else key


def fail(msg):
    print("generate_l10n: " + msg, file=sys.stderr)
    sys.exit(1)


def c_string(text):
    out = []
    for b in text.encode("utf-8"):
        c = chr(b)
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif 0x20 <= b < 0x7F:
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail("%s: %s" % (path, e))


def placeholders(text):
    return set(re.findall(r"\{([A-Za-z_][A-Za-z0-9_]*)\}", text))


def write_if_changed(path, content):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--expect-keys", type=int, required=True)
    ap.add_argument("--expect-arguments", type=int, required=True)
    a = ap.parse_args()

    en = load(os.path.join(a.data, "app_en.json"))
    keys = sorted(k for k in en if not k.startswith("@"))
    if not all(re.fullmatch(r"[a-z][A-Za-z0-9]*", k) for k in keys):
        fail("keys must be lowerCamelCase")
    args = {}
    for k in keys:
        meta = en.get("@" + k)
        if meta is None:
            continue
        ph = meta.get("placeholders", {})
        if len(ph) != 1:
            fail("%s: an argument text takes exactly one placeholder" % k)
        (name, desc), = ph.items()
        t = desc.get("type", "Object")
        if t not in ARG_TYPES:
            fail("%s: unknown placeholder type %s" % (k, t))
        if placeholders(en[k]) != {name}:
            fail("%s: the English text must hold {%s}" % (k, name))
        args[k] = (name, t)
    for k in en:
        if k.startswith("@") and not k.startswith("@@") and k[1:] not in en:
            fail("%s describes no key" % k)
    if len(keys) != a.expect_keys:
        fail("expected %d keys, found %d" % (a.expect_keys, len(keys)))
    if len(args) != a.expect_arguments:
        fail("expected %d argument keys, found %d" % (a.expect_arguments, len(args)))

    tables = {"en": {k: en[k] for k in keys}}
    for code in LANGUAGES[1:]:
        data = load(os.path.join(a.data, "app_%s.json" % code))
        table = {}
        for k, v in data.items():
            if k.startswith("@"):
                continue
            if k not in tables["en"]:
                fail("app_%s.json: unknown key %s" % (code, k))
            if not isinstance(v, str) or not v:
                fail("app_%s.json: %s must be a text" % (code, k))
            if placeholders(v) != placeholders(en[k]):
                fail("app_%s.json: %s must keep the placeholder of the English text" % (code, k))
            table[k] = v
        tables[code] = table

    os.makedirs(a.out, exist_ok=True)

    h = ["// Generated from app/l10n/data; do not edit.", "#pragma once", "", "#include <cstdint>", "",
         "namespace app {", "", "enum class L10nKey : std::uint16_t {"]
    h += ["    %s," % ident(k) for k in keys]
    h += ["};", "", "inline constexpr int kL10nKeyCount = %d;" % len(keys),
          "inline constexpr int kL10nArgumentKeyCount = %d;" % len(args), "", "}  // namespace app", ""]
    write_if_changed(os.path.join(a.out, "app_localizations_keys.h"), "\n".join(h))

    inc = ["// Generated from app/l10n/data; do not edit."]
    for k in keys:
        if k in args:
            name, t = args[k]
            inc.append("QString %s(%s %s) const;" % (ident(k), ARG_TYPES[t], name))
        else:
            inc.append("QString %s() const;" % ident(k))
    write_if_changed(os.path.join(a.out, "app_localizations_accessors.inc"), "\n".join(inc) + "\n")

    cpp = ["// Generated from app/l10n/data; do not edit.", '#include "l10n/app_localizations.h"',
           '#include "l10n/l10n_tables.h"', '#include "services_and_utils/support/number_text.h"', "",
           "#include <QVariant>", "", "namespace app::l10n_tables {", ""]
    cpp.append("const char* const kKeyNames[%d] = {" % len(keys))
    cpp += ['    "%s",' % k for k in keys]
    cpp.append("};")
    cpp.append("const char* const kArgumentNames[%d] = {" % len(keys))
    cpp += ['    %s,' % (c_string(args[k][0]) if k in args else "nullptr") for k in keys]
    cpp.append("};")
    for code in LANGUAGES:
        cpp.append("const char* const kTexts_%s[%d] = {" % (code, len(keys)))
        t = tables[code]
        cpp += ["    %s," % (c_string(t[k]) if k in t else "nullptr") for k in keys]
        cpp.append("};")
    cpp.append("const char* const* const kTables[%d] = {%s};" % (
        len(LANGUAGES), ", ".join("kTexts_" + c for c in LANGUAGES)))
    cpp += ["", "}  // namespace app::l10n_tables", "", "namespace app {", ""]
    conv = {"String": "%s", "int": "QString::number(%s)", "double": "realToText(%s)",
            "Object": "valueToText(%s)"}
    for k in keys:
        if k in args:
            name, t = args[k]
            cpp.append("QString AppLocalizations::%s(%s %s) const { return withArgument(L10nKey::%s, %s); }" % (
                ident(k), ARG_TYPES[t], name, ident(k), conv[t] % name))
        else:
            cpp.append("QString AppLocalizations::%s() const { return text(L10nKey::%s); }" % (ident(k), ident(k)))
    cpp += ["", "}  // namespace app", ""]
    write_if_changed(os.path.join(a.out, "app_localizations_tables.cpp"), "\n".join(cpp))


if __name__ == "__main__":
    main()
