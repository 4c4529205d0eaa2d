#!/usr/bin/python3
"""Parses the messages a test server kept and prints what the tests check, as JSON: the decoded
headers, the body as text, the MIME parser's complaints and the raw form's line facts."""
import email
import email.policy
import glob
import json
import os
import sys

out = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.eml"))):
    raw = open(path, "rb").read()
    with open(path[:-4] + ".json") as f:
        envelope = json.load(f)
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    defects = [type(d).__name__ for d in msg.defects]
    headers = {}
    for name, value in msg.items():
        defects += [type(d).__name__ for d in getattr(value, "defects", ())]
        headers.setdefault(name.lower(), []).append(str(value))

    def mailbox(name):
        h = msg[name]
        if h is None:
            return None
        return [{"name": a.display_name, "address": a.addr_spec} for a in h.addresses]

    # The header values as written, unfolded but not decoded.
    raw_headers = {}
    for name, value in email.message_from_bytes(raw, policy=email.policy.compat32).items():
        raw_headers.setdefault(name.lower(), []).append(value.replace("\r\n", ""))

    lines = raw.split(b"\r\n")
    out.append({
        "envelope": envelope,
        "headers": headers,
        "raw_headers": raw_headers,
        "from": mailbox("From"),
        "to": mailbox("To"),
        "subject": str(msg["Subject"]),
        "content_type": msg.get_content_type(),
        "charset": msg.get_content_charset(),
        "transfer_encoding": msg["Content-Transfer-Encoding"],
        "body": msg.get_content().replace("\r\n", "\n"),
        "defects": defects,
        "bare_lf": b"\n" in raw.replace(b"\r\n", b""),
        "longest_line": max(len(l) for l in lines),
    })
print(json.dumps(out))
