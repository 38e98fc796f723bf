#!/usr/bin/env python3
"""Outside services the game talks to, played on 127.0.0.1 for the tests.

    fake_services.py [--port N]    prints "PORT <n>" once it listens

Every path answers from a table of routes; the test changes it through
POST /_set with {"path": "/x", "status": 200, "body": "...", ...}:
  status, body, contentType, headers   the answer
  delaySeconds                          wait before answering
  redirectTo                            answer 302 to this location (a loop when it is the path itself)
  bigBytes                              a body of this many bytes, streamed
  noLength                              with bigBytes: no Content-Length, the connection's end ends it
  bodyFile                              the body is a file's contents
Built in: POST /collect keeps each batch of events (GET /_collected lists
them), the spreadsheet service's token and range endpoints answer a token and
a range of cells. GET /_requests lists every request seen (method, path,
query, headers, body). Every answer allows any origin, so the web build can
call it from another port.
"""
import argparse
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

TOKEN_PATH = "/open-apis/auth/v3/tenant_access_token/internal"
SHEET_PREFIX = "/open-apis/sheets/v2/spreadsheets/"

lock = threading.Lock()
routes = {
    TOKEN_PATH: {"status": 200, "body": json.dumps({"code": 0, "msg": "ok", "tenant_access_token": "t-fake-token", "expire": 7200})},
    "/params": {"status": 200, "body": "{}"},
}
sheet_route = {"status": 200, "body": json.dumps({"code": 0, "data": {"valueRange": {"range": "x", "values": [["KFC", 7], ["Sushi", 9]]}}})}
collect_route = {"status": 200, "body": "{\"ok\": true}"}
collected = []
requests_seen = []


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def cors(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "Content-Type, Authorization")
        self.send_header("Access-Control-Max-Age", "600")

    def answer(self, status, body, content_type="application/json", headers=None):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.cors()
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(data)

    def read_body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def note(self, body):
        parts = urlsplit(self.path)
        with lock:
            requests_seen.append({"method": self.command, "path": parts.path, "query": parts.query,
                                  "headers": {k: v for k, v in self.headers.items()},
                                  "body": body.decode("utf-8", "replace")})

    def do_OPTIONS(self):
        self.send_response(204)
        self.cors()
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        self.handle_any(b"")

    def do_POST(self):
        self.handle_any(self.read_body())

    def handle_any(self, body):
        path = urlsplit(self.path).path
        if path == "/_set":
            spec = json.loads(body)
            with lock:
                target = spec.pop("path")
                if target == "/collect":
                    collect_route.clear()
                    collect_route.update(spec)
                elif target == "/sheet":
                    sheet_route.clear()
                    sheet_route.update(spec)
                else:
                    routes[target] = spec
            return self.answer(200, "{}")
        if path == "/_collected":
            with lock:
                return self.answer(200, json.dumps(collected))
        if path == "/_requests":
            with lock:
                return self.answer(200, json.dumps(requests_seen))
        if path == "/_reset":
            with lock:
                collected.clear()
                requests_seen.clear()
            return self.answer(200, "{}")
        self.note(body)
        with lock:
            if path == "/collect" and self.command == "POST":
                spec = dict(collect_route)
                if spec.get("status", 200) // 100 == 2:
                    collected.append(json.loads(body))
            elif path.startswith(SHEET_PREFIX):
                spec = dict(sheet_route)
            else:
                spec = dict(routes.get(path, {"status": 404, "body": "{\"error\": \"no such path\"}"}))
        self.serve(spec)

    def serve(self, spec):
        if spec.get("delaySeconds"):
            time.sleep(spec["delaySeconds"])
        if "redirectTo" in spec:
            self.send_response(302)
            self.cors()
            self.send_header("Location", spec["redirectTo"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "bigBytes" in spec:
            n = int(spec["bigBytes"])
            self.send_response(spec.get("status", 200))
            self.cors()
            self.send_header("Content-Type", "application/json")
            if spec.get("noLength"):
                # The size shows only as the bytes come; the end is the connection closing.
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(n))
            self.end_headers()
            chunk = b" " * 65536
            try:
                while n > 0:
                    part = chunk[: min(n, len(chunk))]
                    self.wfile.write(part)
                    n -= len(part)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        body = spec.get("body", "")
        if "bodyFile" in spec:
            with open(spec["bodyFile"], "rb") as f:
                body = f.read()
        self.answer(spec.get("status", 200), body, spec.get("contentType", "application/json"), spec.get("headers"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    args = ap.parse_args()
    ThreadingHTTPServer.allow_reuse_address = True
    ThreadingHTTPServer.daemon_threads = True
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
