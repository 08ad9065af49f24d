#!/usr/bin/env bash
# Runs a Wine test program with a real HTTP/1.1 server beside it: nginx as
# this script's own process, with its own configuration, on 127.0.0.1 and a
# free port, serving an empty folder (every path answers nginx's 404 page on
# a kept-open connection). The test reads the server from ORVANTA_NGINX_HOST.
#   with_nginx.sh <wine-run.sh> <test program> [test arguments...]
set -uo pipefail
run=$1
shift
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
if [[ ! -x $nginx_bin ]]; then
  echo "with_nginx: FAILED: nginx is not installed (scripts/setup.sh installs it)"
  exit 1
fi
dir=$(mktemp -d /tmp/orvanta-nginx.XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$dir/www" "$dir/logs"
cat >"$dir/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/logs/error.log;
events { worker_connections 16; }
http {
  access_log $dir/logs/access.log;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  keepalive_timeout 65;
  server {
    listen 127.0.0.1:$port;
    root $dir/www;
  }
}
CONF
"$nginx_bin" -p "$dir" -c "$dir/nginx.conf" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  if python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
ORVANTA_NGINX_HOST=127.0.0.1:$port "$run" "$@"
rc=$?
echo "with_nginx: requests nginx logged:"
cat "$dir/logs/access.log" 2>/dev/null
exit "$rc"
