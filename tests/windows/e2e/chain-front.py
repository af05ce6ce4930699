#!/usr/bin/python3
"""TLS in front of the development service that sends the CA certificate after its own.

Schannel under Wine does not find the issuer of a server certificate from the trust anchor
that the client adds in code unless the server sends it in its chain; the development service
sends only its own certificate. This front listens on 127.0.0.1:PORT with the service's key
and its certificate followed by the CA's, and relays each connection to the service over a
TLS connection of its own (checked against the same CA). HTTP/1.1 only, as the service's
log then shows each request the client makes.

  chain-front.py --state DIR --port PORT --to SERVICE_PORT
Prints "listening" once it accepts connections.
"""

import argparse
import asyncio
import os
import ssl
import sys
import tempfile


async def pipe(reader, writer):
    try:
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
    except (ConnectionError, ssl.SSLError):
        pass
    finally:
        try:
            writer.close()
        except Exception:
            pass


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--to", type=int, required=True)
    args = parser.parse_args()

    ca = os.path.join(args.state, "ca.pem")
    with open(os.path.join(args.state, "server.pem")) as server, open(ca) as authority:
        chain = server.read().rstrip("\n") + "\n" + authority.read()
    chain_file = tempfile.NamedTemporaryFile("w", suffix=".pem", delete=False)
    chain_file.write(chain)
    chain_file.close()

    serving = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    serving.load_cert_chain(chain_file.name, os.path.join(args.state, "server-key.pem"))
    os.unlink(chain_file.name)
    serving.set_alpn_protocols(["http/1.1"])
    upstream = ssl.create_default_context(cafile=ca)
    upstream.set_alpn_protocols(["http/1.1"])

    async def relay(client_reader, client_writer):
        try:
            service_reader, service_writer = await asyncio.open_connection(
                "127.0.0.1", args.to, ssl=upstream, server_hostname="127.0.0.1")
        except (OSError, ssl.SSLError) as error:
            print(f"chain-front: cannot reach the service: {error}", file=sys.stderr)
            client_writer.close()
            return
        await asyncio.gather(pipe(client_reader, service_writer),
                             pipe(service_reader, client_writer))

    server = await asyncio.start_server(relay, "127.0.0.1", args.port, ssl=serving)
    print("listening", flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
