#!/usr/bin/python3
"""TLS in front of the Windows tests' scripted HTTPS servers.

Qt's Schannel backend cannot serve TLS under Wine, so a test server inside a Windows test
listens in plain TCP and asks this host process, over a control connection, for a TLS port in
front of it. Each TLS connection accepted there is forwarded as one TCP connection to the test
server, opened after the handshake and preceded by one line that names the protocol the
handshake chose ("alpn h2", "alpn http/1.1", "alpn -"). Closing either side closes the other.

Control lines (one answer line each, "ok ..." or "error ..."):
  ca <days>                     a fresh throwaway CA and server certificate, valid from now for
                                <days> days: "ok <folder>"
  front <port> <ca folder>      TLS on a new port in front of 127.0.0.1:<port>: "ok <tls port>"
  alpn <protocol>[,<protocol>]  what the fronts of this control connection offer from now on
A front lasts as long as the control connection that asked for it.

  tls-front.py --port-file FILE [--idle SECONDS]
listens on a free port of 127.0.0.1, writes it to FILE and leaves once no control connection
has been open for SECONDS (60).

  tls-front.py --listen PORT --ca-dir FOLDER --upstream-tls HOST:PORT [--port-file FILE]
is one front with no control connection, for the installer's end-to-end test: TLS on
127.0.0.1:PORT with FOLDER's server.pem, ca.pem and server-key.pem (the development service's
state folder), each connection relayed over TLS of its own, checked against the same CA, to
HOST:PORT (the service, which speaks TLS itself but sends only its own certificate). HTTP/1.1
only, so the service's log shows each request. Once it accepts connections it writes
"PORT PID" to FILE and prints "listening"; it runs until it is ended.
"""

import argparse
import asyncio
import os
import signal
import ssl
import subprocess
import sys
import tempfile

CA_EXTENSIONS = """[req]
distinguished_name=name
[name]
[ca]
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid:always
[server]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid:always
"""


def der_items(data):
    """The (tag, contents) of each DER element in data."""
    i = 0
    while i < len(data):
        tag, length = data[i], data[i + 1]
        i += 2
        if length & 0x80:
            size = length & 0x7F
            length = int.from_bytes(data[i:i + size], "big")
            i += size
        yield tag, data[i:i + length]
        i += length


def full_length_signature(pem_file):
    """Whether both halves (r, s) of the certificate's ECDSA signature take their 32 bytes.

    Wine's certificate check calls a signature with a shorter half invalid (measured under
    Wine 8: "The signature of the certificate is invalid"; about one certificate in 64)."""
    with open(pem_file) as f:
        der = ssl.PEM_cert_to_DER_cert(f.read())
    [(_, certificate)] = der_items(der)
    _, _, (_, bits) = der_items(certificate)
    [(_, halves)] = der_items(bits[1:])  # after the count of unused bits
    return all(len(half.lstrip(b"\0")) == 32 for _, half in der_items(halves))


def make_ca(root, days):
    """A CA and a server certificate it signed for 127.0.0.1, as the Linux tests make them,
    made again until Wine can check both signatures."""
    for _ in range(64):
        folder = make_ca_once(root, days)
        if all(full_length_signature(os.path.join(folder, name))
               for name in ("ca.pem", "server.pem")):
            return folder
        subprocess.run(["rm", "-rf", folder])
    raise ValueError("no CA with full-length signatures")


def make_ca_once(root, days):
    folder = tempfile.mkdtemp(prefix="ca-", dir=root)
    ext = os.path.join(folder, "ext.cnf")
    with open(ext, "w") as f:
        f.write(CA_EXTENSIONS)

    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=folder)

    tag = os.urandom(4).hex()
    run("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "ca-key.pem")
    run("req", "-x509", "-new", "-key", "ca-key.pem", "-subj", f"/CN=Throwaway CA {tag}",
        "-days", str(days), "-config", ext, "-extensions", "ca", "-out", "ca.pem")
    run("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "server-key.pem")
    run("req", "-new", "-key", "server-key.pem", "-subj", "/CN=127.0.0.1",
        "-config", ext, "-out", "server.csr")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem",
        "-set_serial", str(int.from_bytes(os.urandom(8), "big")), "-days", str(days),
        "-extfile", ext, "-extensions", "server", "-out", "server.pem")
    return folder


def server_context(ca_folder, protocols):
    # Wine's Schannel finds the issuer only in what the server sends, so the chain goes along.
    chain = os.path.join(ca_folder, "chain.pem")
    with open(chain, "wb") as out:
        for name in ("server.pem", "ca.pem"):
            with open(os.path.join(ca_folder, name), "rb") as f:
                out.write(f.read())
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(chain, os.path.join(ca_folder, "server-key.pem"))
    context.set_alpn_protocols(protocols)
    return context


async def pipe(reader, writer):
    try:
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
    except (ConnectionError, ssl.SSLError, OSError):
        pass
    finally:
        try:
            writer.close()
            # A TLS close waits for the peer's close_notify, which Schannel does not send:
            # the connection ends shortly after ours, as a server's disconnect ends it.
            await asyncio.wait_for(writer.wait_closed(), 0.2)
        except (ConnectionError, OSError, ssl.SSLError, asyncio.TimeoutError):
            writer.transport.abort()


class Control:
    def __init__(self, root):
        self.root = root
        self.open_controls = 0
        self.last_close = asyncio.get_running_loop().time()

    async def serve(self, reader, writer):
        self.open_controls += 1
        fronts = []
        protocols = ["http/1.1"]
        try:
            while line := await reader.readline():
                words = line.decode("ascii", "replace").split()
                try:
                    if len(words) == 2 and words[0] == "ca":
                        folder = await asyncio.to_thread(make_ca, self.root, int(words[1]))
                        answer = f"ok {folder}"
                    elif len(words) == 2 and words[0] == "alpn":
                        protocols = words[1].split(",")
                        for context, _ in fronts:
                            context.set_alpn_protocols(protocols)
                        answer = "ok"
                    elif len(words) == 3 and words[0] == "front":
                        backend = int(words[1])
                        context = server_context(words[2], protocols)
                        server = await asyncio.start_server(
                            lambda r, w, b=backend: self.forward(r, w, b),
                            "127.0.0.1", 0, ssl=context)
                        fronts.append((context, server))
                        answer = f"ok {server.sockets[0].getsockname()[1]}"
                    else:
                        answer = "error unknown request"
                except (OSError, ValueError, ssl.SSLError, subprocess.CalledProcessError) as e:
                    answer = f"error {e}"
                writer.write((answer + "\n").encode())
                await writer.drain()
        finally:
            for _, server in fronts:
                server.close()
            writer.close()
            self.open_controls -= 1
            self.last_close = asyncio.get_running_loop().time()

    async def forward(self, tls_reader, tls_writer, backend):
        chosen = tls_writer.get_extra_info("ssl_object").selected_alpn_protocol() or "-"
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", backend)
        except OSError:
            tls_writer.close()
            return
        writer.write(f"alpn {chosen}\r\n".encode())
        await asyncio.gather(pipe(tls_reader, writer), pipe(reader, tls_writer))


def write_port_file(port_file, port):
    temporary = port_file + ".new"
    with open(temporary, "w") as f:
        f.write(f"{port} {os.getpid()}\n")
    os.replace(temporary, port_file)


async def relay_fixed(args):
    """The --listen mode: one front on a fixed port before a TLS upstream."""
    host, _, port = args.upstream_tls.rpartition(":")
    serving = server_context(args.ca_dir, ["http/1.1"])
    upstream = ssl.create_default_context(cafile=os.path.join(args.ca_dir, "ca.pem"))
    upstream.set_alpn_protocols(["http/1.1"])

    async def relay(client_reader, client_writer):
        try:
            reader, writer = await asyncio.open_connection(
                host, int(port), ssl=upstream, server_hostname=host)
        except (OSError, ssl.SSLError) as error:
            print(f"tls-front: cannot reach {args.upstream_tls}: {error}", file=sys.stderr)
            client_writer.transport.abort()
            return
        await asyncio.gather(pipe(client_reader, writer), pipe(reader, client_writer))

    server = await asyncio.start_server(relay, "127.0.0.1", args.listen, ssl=serving)
    if args.port_file:
        write_port_file(args.port_file, args.listen)
    print("listening", flush=True)
    async with server:
        await server.serve_forever()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file")
    parser.add_argument("--idle", type=float, default=60)
    parser.add_argument("--listen", type=int, metavar="PORT")
    parser.add_argument("--ca-dir", metavar="FOLDER")
    parser.add_argument("--upstream-tls", metavar="HOST:PORT")
    args = parser.parse_args()
    if args.listen is not None:
        if not args.ca_dir or not args.upstream_tls:
            parser.error("--listen needs --ca-dir and --upstream-tls")
        return await relay_fixed(args)
    if not args.port_file:
        parser.error("the control mode needs --port-file")

    root = tempfile.mkdtemp(prefix="verdan-tls-front-")
    control = Control(root)
    server = await asyncio.start_server(control.serve, "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    write_port_file(args.port_file, port)

    loop = asyncio.get_running_loop()
    stopped = asyncio.Event()
    for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        loop.add_signal_handler(signal_number, stopped.set)
    while not stopped.is_set() and (control.open_controls > 0 or
                                    loop.time() - control.last_close < args.idle):
        try:
            await asyncio.wait_for(stopped.wait(), 1)
        except asyncio.TimeoutError:
            pass
    server.close()
    # The CAs it made go with it, however it was stopped.
    subprocess.run(["rm", "-rf", root])


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
