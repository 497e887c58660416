#!/usr/bin/env python3
"""Writes goal event logs chained the way the engine chains them, for the window's reader.

Each line's hash is the lower-case hex SHA-256 of the UTF-8 of the hash before it (64
zero digits before the first line) followed by the canonical text of the line without
its top-level "prev" and "hash": members sorted by key in UTF-16 code units (a stable
sort, so members of the same key keep their order), keys and scalars exactly as
written, no white space. This is worked out here with Python's own hashlib, apart from
the window's code, and the lines are then written with their members shuffled,
spaced, and their strings escaped in many ways.

Usage: goal_chain_logs.py OUTPUT_FOLDER [SEED]
Writes the logs and "manifest.json", which says what reading each log must give.
"""

import hashlib
import json
import os
import random
import sys

GENESIS = "0" * 64
KINDS = ["proposed", "approved", "checked", "step-ran", "edited", "reverted", "picked", "note", "asked"]
# Keys whose order differs by code point and by UTF-16 code unit, a prefix and its longer
# key, upper case before the low line before lower case.
KEYS = ["B", "_", "a", "ab", "\u00e9", "\ue000", "\U0001f600", "\uff21", "z", "prev", "hash"]
TEXTS = ["plain", "with \"quotes\" and \\", "caf\u00e9", "\u65e5\u672c", "\U0001f600 smile", "tab\there",
         "line\nbreak", "slash / here", "\u2028sep", ""]
NUMBERS = ["0", "-0", "1.50", "1e3", "1E+3", "-3.25e-2", "12", "0.10", "123456789012345678901234567890"]


class Scalar:
    """A scalar kept exactly as written."""

    def __init__(self, written):
        self.written = written


class Array:
    def __init__(self, items):
        self.items = items


class Object:
    """Members in the order written: (key as written, value)."""

    def __init__(self, members):
        self.members = members


def decoded_key(written):
    return json.loads(written)


def code_units(text):
    # Big-endian UTF-16 bytes compare pairwise in the order of their code units.
    return text.encode("utf-16-be")


def canonical(value):
    if isinstance(value, Scalar):
        return value.written
    if isinstance(value, Array):
        return "[" + ",".join(canonical(item) for item in value.items) + "]"
    members = sorted(value.members, key=lambda member: code_units(decoded_key(member[0])))
    return "{" + ",".join(key + ":" + canonical(item) for key, item in members) + "}"


def string_literal(rng, text):
    """One of the many ways JSON can write the text."""
    out = ['"']
    for char in text:
        point = ord(char)
        if char == '"':
            out.append(rng.choice(['\\"', "\\u0022"]))
        elif char == "\\":
            out.append(rng.choice(["\\\\", "\\u005c", "\\u005C"]))
        elif char == "/":
            out.append(rng.choice(["/", "\\/", "\\u002f"]))
        elif char in "\b\f\n\r\t":
            short = {"\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r", "\t": "\\t"}[char]
            out.append(rng.choice([short, "\\u%04x" % point]))
        elif point < 0x20:
            out.append("\\u%04x" % point)
        elif point > 0xFFFF:
            high = 0xD800 + ((point - 0x10000) >> 10)
            low = 0xDC00 + ((point - 0x10000) & 0x3FF)
            out.append(rng.choice([char, "\\u%04x\\u%04x" % (high, low), "\\u%04X\\u%04X" % (high, low)]))
        elif rng.random() < 0.15:
            out.append(rng.choice(["\\u%04x", "\\u%04X"]) % point)
        else:
            out.append(char)
    out.append('"')
    return "".join(out)


def random_value(rng, depth):
    roll = rng.random()
    if depth < 3 and roll < 0.15:
        return Array([random_value(rng, depth + 1) for _ in range(rng.randint(0, 3))])
    if depth < 3 and roll < 0.3:
        return random_object(rng, depth + 1)
    if roll < 0.55:
        return Scalar(rng.choice(NUMBERS))
    if roll < 0.65:
        return Scalar(rng.choice(["true", "false", "null"]))
    return Scalar(string_literal(rng, rng.choice(TEXTS)))


def random_object(rng, depth):
    # Nested objects may carry their own "prev" and "hash": only the top level's are set aside.
    members = []
    for _ in range(rng.randint(0, 4)):
        members.append((string_literal(rng, rng.choice(KEYS)), random_value(rng, depth)))
    return Object(members)


def random_event(rng):
    """An event body: its kind, a number, and members of any shape, some keys twice."""
    kind = rng.choice(KINDS)
    members = [(string_literal(rng, "kind"), Scalar(string_literal(rng, kind))),
               (string_literal(rng, "n"), Scalar(rng.choice(NUMBERS)))]
    if kind == "reverted":
        members.append((string_literal(rng, "to"), Scalar(string_literal(rng, "r%d" % rng.randint(1, 9)))))
    for _ in range(rng.randint(0, 4)):
        key = rng.choice([k for k in KEYS if k not in ("prev", "hash")])
        members.append((string_literal(rng, key), random_value(rng, 1)))
    if rng.random() < 0.4:
        key = string_literal(rng, "twice")
        members.append((key, Scalar(string_literal(rng, "first"))))
        members.append((key, Scalar(rng.choice(NUMBERS))))
    return kind, Object(members)


def space(rng):
    return rng.choice(["", "", " ", "\t", "  ", " \t", "\r"])


def shuffled(rng, members):
    """The members in another order that keeps members of the same key in theirs."""
    order = list(range(len(members)))
    rng.shuffle(order)
    groups = {}
    for index, (key, _) in enumerate(members):
        groups.setdefault(decoded_key(key), []).append(index)
    places = {}
    for key, indices in groups.items():
        positions = sorted(order.index(i) for i in indices)
        for position, index in zip(positions, indices):
            places[position] = index
    return [members[places[position]] for position in range(len(members))]


def written(rng, value):
    if isinstance(value, Scalar):
        return value.written
    if isinstance(value, Array):
        inner = ("," + space(rng)).join(written(rng, item) + space(rng) for item in value.items)
        return "[" + space(rng) + inner + "]"
    members = shuffled(rng, value.members)
    inner = ("," + space(rng)).join(key + space(rng) + ":" + space(rng) + written(rng, item) + space(rng)
                                    for key, item in members)
    return "{" + space(rng) + inner + "}"


def sha(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def line(rng, body, aside):
    """The event as one line: the body's members shuffled and spaced, the set-aside ones at
    random places among them in their own order (the last of a key is the one that counts)."""
    members = shuffled(rng, list(body.members))
    slots = sorted(rng.randint(0, len(members)) for _ in aside)
    out = []
    pending = list(aside)
    for index in range(len(members) + 1):
        while slots and slots[0] == index:
            slots.pop(0)
            out.append(pending.pop(0))
        if index < len(members):
            out.append(members[index])
    parts = [key + space(rng) + ":" + space(rng) + written(rng, item) + space(rng) for key, item in out]
    return space(rng) + "{" + space(rng) + ("," + space(rng)).join(parts) + "}" + space(rng)


def make_log(rng, count):
    """A chain of `count` events: for each, its kind, body, own hash and set-aside members."""
    events = []
    prev = GENESIS
    for _ in range(count):
        kind, body = random_event(rng)
        extra = []
        roll = rng.random()
        if roll < 0.15:
            # An earlier "hash" that the last one overrides.
            extra = [(string_literal(rng, "hash"), Scalar(string_literal(rng, "f" * 64)))]
        elif roll < 0.3:
            # An earlier "prev" that is no string; the last one is.
            extra = [(string_literal(rng, "prev"), Scalar("0"))]
        own = sha(prev + canonical(body))
        set_aside = extra + [(string_literal(rng, "prev"), Scalar(string_literal(rng, prev))),
                             (string_literal(rng, "hash"), Scalar(string_literal(rng, own)))]
        events.append({"kind": kind, "body": body, "hash": own, "prev": prev, "aside": set_aside})
        prev = own
    return events


def respelled_number(written_number):
    """The same number written another way."""
    if "e" in written_number or "E" in written_number or "." in written_number:
        return repr(float(written_number)) if written_number not in ("0.10", "1.50") else written_number[:-1]
    return written_number + ".0"


def tampered(rng, event, how):
    """The event's set-aside members and body after a change that the hash must catch;
    None when this change does not apply to the event."""
    body = Object(list(event["body"].members))
    aside = list(event["aside"])
    if how == "number respelled":
        body.members = [(k, Scalar(respelled_number(v.written))) if decoded_key(k) == "n" else (k, v)
                        for k, v in body.members]
    elif how == "escape written otherwise":
        # The kind's first letter as an escape when it stood as itself, else the whole
        # kind as itself: the same text, written otherwise.
        members = []
        for key, value in body.members:
            if decoded_key(key) == "kind":
                text = json.loads(value.written)
                plain = '"' + text + '"'
                value = Scalar('"\\u%04x' % ord(text[0]) + text[1:] + '"' if value.written == plain else plain)
            members.append((key, value))
        body.members = members
    elif how == "key case changed":
        body.members = [(string_literal(rng, "Kind"), v) if decoded_key(k) == "kind" else (k, v)
                        for k, v in body.members]
    elif how == "duplicates swapped":
        twice = [i for i, (k, _) in enumerate(body.members) if decoded_key(k) == "twice"]
        if len(twice) != 2:
            return None
        a, b = twice
        (key_a, value_a), (key_b, value_b) = body.members[a], body.members[b]
        body.members[a], body.members[b] = (key_a, value_b), (key_b, value_a)
    elif how == "hash in upper case":
        if event["hash"].upper() == event["hash"]:
            return None
        aside = [(k, Scalar(string_literal(rng, event["hash"].upper()))) if decoded_key(k) == "hash" and
                 json.loads(v.written) == event["hash"] else (k, v) for k, v in aside]
    elif how == "no hash":
        aside = [(k, v) for k, v in aside if decoded_key(k) != "hash"]
    elif how == "last prev a number":
        aside = aside + [(string_literal(rng, "prev"), Scalar("0"))]
    elif how == "last hash another":
        aside = aside + [(string_literal(rng, "hash"), Scalar(string_literal(rng, sha("other"))))]
    elif how == "prev of another line":
        other = GENESIS if event["prev"] != GENESIS else sha("before")
        aside = [(k, Scalar(string_literal(rng, other))) if decoded_key(k) == "prev" and
                 v.written.startswith('"') else (k, v) for k, v in aside]
    elif how == "body member dropped":
        droppable = [i for i, (k, _) in enumerate(body.members) if decoded_key(k) not in ("kind", "n")]
        if not droppable:
            return None
        del body.members[rng.choice(droppable)]
    return body, aside


BODY_TAMPERS = ["number respelled", "escape written otherwise", "key case changed", "duplicates swapped",
                "body member dropped"]
TAMPERS = ["number respelled", "escape written otherwise", "key case changed", "duplicates swapped",
           "hash in upper case", "no hash", "last prev a number", "last hash another", "prev of another line",
           "body member dropped"]


def check_current(kinds):
    current = False
    for kind in kinds:
        if kind == "checked":
            current = True
        elif kind in ("step-ran", "edited", "reverted", "picked", "approved"):
            current = False
    return current


def blank(rng):
    return rng.choice(["", " ", "\t", "  \t ", "\u00a0", "\r"])


def log_text(rng, lines, crlf):
    out = []
    for text in lines:
        if rng.random() < 0.2:
            out.append(blank(rng))
        out.append(text)
    end = "\r\n" if crlf else "\n"
    return end.join(out) + (end if rng.random() < 0.7 else "")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 16101)
    os.makedirs(folder, exist_ok=True)
    manifest = []

    def emit(name, text, ok, events, broken_at, what):
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as out:
            out.write(text)
        kinds = [event["kind"] for event in events]
        manifest.append({"file": name, "what": what, "ok": ok, "events": len(events), "brokenAt": broken_at,
                         "head": events[-1]["hash"] if events else "", "kinds": kinds,
                         "checkCurrent": check_current(kinds)})

    for number in range(30):
        events = make_log(rng, rng.randint(1, 8))
        crlf = rng.random() < 0.3
        lines = [line(rng, event["body"], event["aside"]) for event in events]
        for text in lines:
            json.loads(text)  # every line is JSON, whatever its spelling
        emit("whole-%02d.jsonl" % number, log_text(rng, lines, crlf), True, events, 0,
             "a whole log of %d events%s" % (len(events), ", CRLF" if crlf else ""))

        # The same log broken at one line; the lines after it would still verify.
        at = rng.randrange(len(events))
        first = number % len(TAMPERS)
        for how in TAMPERS[first:] + TAMPERS[:first]:
            change = tampered(rng, events[at], how)
            if change is None:
                continue
            body, aside = change
            if how in BODY_TAMPERS and canonical(body) == canonical(events[at]["body"]):
                sys.exit("the change %r left the canonical body as it was" % how)
            broken = list(lines)
            broken[at] = line(rng, body, aside)
            emit("broken-%02d.jsonl" % number, log_text(rng, broken, crlf), False, events[:at], at + 1,
                 "%s at event %d of %d" % (how, at + 1, len(events)))
            break

    with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=1)


if __name__ == "__main__":
    main()
