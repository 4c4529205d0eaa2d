#!/usr/bin/python3
"""A mail server for the sender's tests: keeps every message it accepts as NNNN.eml with its
envelope in NNNN.json, refuses recipients whose mailbox starts with a given prefix with 550, and
can offer or require STARTTLS and AUTH. Prints READY when it listens; ends when stdin closes."""
import argparse
import asyncio
import itertools
import json
import os
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--host", required=True)
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--out", required=True)
parser.add_argument("--reject", default="nobody")
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--require-tls", action="store_true")
parser.add_argument("--auth", help="USER:PASSWORD; AUTH is then required")
args = parser.parse_args()

counter = itertools.count(1)
lock = threading.Lock()


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0].startswith(args.reject):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with lock:
            n = next(counter)
        base = os.path.join(args.out, "%04d" % n)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        login = None
        if session.authenticated and isinstance(session.auth_data, LoginPassword):
            login = session.auth_data.login.decode()
        with open(base + ".json", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                       "tls": session.ssl is not None, "login": login,
                       "helo": session.host_name}, f)
        return "250 Message accepted for delivery"


def authenticator(server, session, envelope, mechanism, auth_data):
    user, _, password = args.auth.partition(":")
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
          and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


kwargs = {}
if args.cert:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    kwargs["tls_context"] = context
    kwargs["require_starttls"] = args.require_tls
if args.auth:
    kwargs["authenticator"] = authenticator
    kwargs["auth_required"] = True
    kwargs["auth_require_tls"] = True

controller = Controller(Handler(), hostname=args.host, port=args.port, **kwargs)
controller.start()
print("READY", flush=True)
try:
    sys.stdin.read()
finally:
    controller.stop()
