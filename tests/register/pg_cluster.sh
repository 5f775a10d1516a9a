#!/bin/sh
# A throwaway PostgreSQL 15 server for the register tests, in a folder of its own on a free private
# port; it never touches a cluster of the system. The server's files live in a fresh folder under
# /tmp, which the postgres user can reach wherever the build is (a home folder may be closed to it).
# fsync is off unless REGISTER_PG_FSYNC=on: the tests need no durability, the benchmark does.
#   pg_cluster.sh start DIR   initdb, start, create database "register"; writes DIR/url
#   pg_cluster.sh stop DIR    stops the server and removes its files and DIR
#   pg_cluster.sh restart DIR / halt DIR   start again / stop at once, keeping the data
set -eu
action=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "pg_cluster: PostgreSQL is not installed (Debian package postgresql)" >&2; exit 1; }
# initdb refuses root: as root the server runs as the system's postgres user.
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
start_server() {
  home=$(cat "$dir/home")
  as_owner "$bin/pg_ctl" -D "$home/data" -l "$home/log" -w -t 60 \
    -o "-p $(cat "$dir/port") -k $home -c listen_addresses=127.0.0.1 -c fsync=${REGISTER_PG_FSYNC:-off} -c max_connections=60" \
    start >/dev/null || { cat "$home/log" >&2; exit 1; }
}
stop_server() {
  [ -f "$dir/home" ] || return 0
  home=$(cat "$dir/home")
  [ -d "$home/data" ] && as_owner "$bin/pg_ctl" -D "$home/data" -m immediate -w stop >/dev/null 2>&1 || true
}
case "$action" in
start)
  stop_server
  [ -f "$dir/home" ] && rm -rf "$(cat "$dir/home")"
  rm -rf "$dir"
  mkdir -p "$dir"
  home=$(mktemp -d /tmp/jentrix-pg.XXXXXX)
  echo "$home" > "$dir/home"
  [ "$(id -u)" = 0 ] && chown postgres "$home"
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' > "$dir/port"
  as_owner "$bin/initdb" -D "$home/data" -A trust -U postgres >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  start_server
  as_owner "$bin/psql" -h 127.0.0.1 -p "$(cat "$dir/port")" -U postgres -q -c "create database register" postgres
  echo "postgresql://postgres@127.0.0.1:$(cat "$dir/port")/register" > "$dir/url"
  cat "$dir/url"
  ;;
restart) start_server ;;
halt) home=$(cat "$dir/home"); as_owner "$bin/pg_ctl" -D "$home/data" -m immediate -w stop >/dev/null ;;
stop)
  stop_server
  [ -f "$dir/home" ] && rm -rf "$(cat "$dir/home")"
  rm -rf "$dir"
  ;;
*) echo "usage: pg_cluster.sh start|stop|restart|halt DIR" >&2; exit 2 ;;
esac
