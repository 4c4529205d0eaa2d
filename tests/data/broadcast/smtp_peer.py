#!/usr/bin/python3
"""A mail server for the sender's tests: keeps every message it accepts as NNNN.eml with its
envelope in NNNN.json, refuses recipients whose mailbox starts with a given prefix with 550, and
can offer or require STARTTLS and AUTH. Each connection adds a line to connections.log.

A test can change its behaviour between runs with control.json in the output directory:
  pipelining     offer PIPELINING in the EHLO reply
  hang_up_after  close a connection right after accepting its Nth message
  refuse_after   answer 421 to MAIL once a connection has carried N messages, and close it
  reject_data    refuse with 554 at the end of data a message to a mailbox with this prefix
  hold_after     once N messages are kept, keep the next RCPT waiting hold_seconds (once)

Prints READY when it listens; ends when stdin closes."""
import argparse
import asyncio
import glob
import itertools
import json
import os
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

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
held = False


def control():
    try:
        with open(os.path.join(args.out, "control.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def kept():
    return len(glob.glob(os.path.join(args.out, "*.eml")))


class PeerSMTP(SMTP):
    """Hangs up once the reply that says so has gone out."""
    hang_up = False
    carried = 0

    async def push(self, status):
        await super().push(status)
        if self.hang_up:
            self.transport.close()


class PeerController(Controller):
    def factory(self):
        with lock, open(os.path.join(args.out, "connections.log"), "a") as f:
            f.write("connection\n")
        return PeerSMTP(self.handler, **self.SMTP_kwargs)


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if control().get("pipelining"):
            responses.insert(-1, "250-PIPELINING")
        return responses

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        limit = control().get("refuse_after")
        if limit and server.carried >= limit:
            server.hang_up = True
            return "421 4.7.0 Too many messages on one connection, closing"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        global held
        hold = control().get("hold_after")
        if hold is not None and not held and kept() == hold:
            held = True
            await asyncio.sleep(control().get("hold_seconds", 5))
        if address.split("@")[0].startswith(args.reject):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        prefix = control().get("reject_data")
        if prefix and any(r.split("@")[0].startswith(prefix) for r in envelope.rcpt_tos):
            return "554 5.7.1 Transaction failed"
        server.carried += 1
        limit = control().get("hang_up_after")
        if limit and server.carried >= limit:
            server.hang_up = True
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
                       "helo": session.host_name, "peer": session.peer[1]}, f)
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

controller = PeerController(Handler(), hostname=args.host, port=args.port, **kwargs)
controller.start()
print("READY", flush=True)
try:
    sys.stdin.read()
finally:
    controller.stop()
