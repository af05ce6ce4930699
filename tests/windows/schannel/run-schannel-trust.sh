#!/usr/bin/env bash
# Host side of tst_schannel_trust (run by ctest on Linux, the program itself under Wine):
#   run-schannel-trust.sh PATH/TO/tst_schannel_trust.exe [Qt Test arguments...]
# Makes a throwaway CA and server certificates with the openssl CLI in a temporary folder,
# starts two `openssl s_server` on 127.0.0.1 (one sends only its own certificate, the other
# its certificate followed by the CA's), checks with s_client what each really sends, runs the
# program through tests/windows/wine-run and stops the servers. Nothing but 127.0.0.1 is used
# and no trust store is touched: only the program trusts the CA, in code.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runner=${VERDAN_WINE_RUN:-$here/../wine-run}
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM.exe [ARGS...]" >&2; exit 2; }
program=$(realpath "$1")
shift
command -v openssl >/dev/null || { echo "$0: needs the openssl CLI (Debian package openssl)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/schannel-trust.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

cd "$work" || exit 1
quiet() { "$@" >>openssl.log 2>&1 || { echo "failed: $*" >&2; cat openssl.log >&2; exit 1; }; }

# The CA, and an RSA and an EC server certificate it signs for the address 127.0.0.1. Keys are
# written in the traditional PEM forms ("RSA PRIVATE KEY", "EC PRIVATE KEY").
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=Verdan throwaway test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
cat >server.ext <<'EOF'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1
EOF
quiet openssl genrsa -traditional -out server.key 2048
quiet openssl req -new -key server.key -out server.csr -subj "/CN=127.0.0.1"
quiet openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile server.ext -out server.pem
quiet openssl ecparam -name prime256v1 -genkey -noout -out server-ec.key
quiet openssl req -new -key server-ec.key -out server-ec.csr -subj "/CN=127.0.0.1"
quiet openssl x509 -req -in server-ec.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile server.ext -out server-ec.pem
# A PKCS#12 holding only the CA certificate, laid out as Qt's Schannel backend writes the
# configured CA certificates (certificate bags not encrypted, SHA-1 MAC, empty password), and
# one holding the RSA server certificate with its key.
quiet openssl pkcs12 -export -nokeys -in ca.pem -certpbe NONE -macalg sha1 -passout pass: \
    -out ca-only.p12
quiet openssl pkcs12 -export -in server.pem -inkey server.key -macalg sha1 -passout pass: \
    -out server-with-key.p12

# Starts `openssl s_server ARGS...` on a free port of 127.0.0.1; sets server_port.
server_port=
start_server() {
    local name=$1
    shift
    local attempt port
    for attempt in $(seq 1 20); do
        port=$((20000 + RANDOM % 40000))
        openssl s_server -accept "127.0.0.1:$port" -www "$@" >"$name.out" 2>"$name.err" </dev/null &
        local pid=$!
        local waited
        for waited in $(seq 1 50); do
            if grep -q '^ACCEPT' "$name.out" 2>/dev/null; then
                pids+=("$pid")
                server_port=$port
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "$0: openssl s_server ($name) did not start:" >&2
    cat "$name.err" >&2
    return 1
}

# How many certificates the server on PORT sends in its Certificate message.
certificates_sent() {
    openssl s_client -connect "127.0.0.1:$1" -showcerts </dev/null 2>/dev/null \
        | grep -c -- '-----BEGIN CERTIFICATE-----'
}

start_server leaf -cert server.pem -key server.key || exit 1
leaf_port=$server_port
start_server chain -cert server.pem -key server.key -cert_chain ca.pem || exit 1
chain_port=$server_port

sent=$(certificates_sent "$leaf_port")
[ "$sent" = 1 ] || { echo "$0: the leaf-only server sends $sent certificates, not 1" >&2; exit 1; }
sent=$(certificates_sent "$chain_port")
[ "$sent" = 2 ] || { echo "$0: the chain server sends $sent certificates, not 2" >&2; exit 1; }
echo "servers: certificate only on 127.0.0.1:$leaf_port, certificate + CA on 127.0.0.1:$chain_port"

export VERDAN_SCHANNEL_LEAF_PORT=$leaf_port
export VERDAN_SCHANNEL_CHAIN_PORT=$chain_port
export VERDAN_SCHANNEL_DIR
# Wine shows the host's root as Z: (asking winepath would start Wine in whatever prefix is set).
VERDAN_SCHANNEL_DIR="Z:${work//\//\\}"
export VERDAN_QTEST=1 QT_QPA_PLATFORM=offscreen
"$runner" "$program" "$@"
