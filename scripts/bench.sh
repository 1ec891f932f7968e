#!/usr/bin/env bash
# Builds, starts throwaway database servers, creates the same bench table in SQLite, PostgreSQL
# and MariaDB once, and runs every benchmark in build/bench against them. Installs nothing.
#   bench.sh [--rows N]        rows of the bench table (default 1,000,000)
#            [--against DIR]   after each benchmark, the one of the same name in DIR (another
#                              build's bench folder, e.g. an older commit's), on the same data
#                              in the same run, for figures side by side
set -euo pipefail
cd "$(dirname "$0")/.."

rows=1000000
against=
while [ $# -gt 0 ]; do
  case "$1" in
    --rows) rows=$2; shift 2 ;;
    --rows=*) rows=${1#--rows=}; shift ;;
    --against) against=$2; shift 2 ;;
    --against=*) against=${1#--against=}; shift ;;
    *) echo "usage: $0 [--rows N] [--against DIR]" >&2; exit 2 ;;
  esac
done
[[ "$rows" =~ ^[0-9]+$ ]] && [ "$rows" -gt 0 ] || { echo "--rows takes a positive number" >&2; exit 2; }
[ -z "$against" ] || [ -d "$against" ] || { echo "--against takes a bench folder: $against" >&2; exit 2; }

bash scripts/build.sh build

source scripts/test-servers.sh
trap 'stop_test_servers; rm -rf "${BENCH_DIR:-}"' EXIT
start_test_servers

BENCH_DIR=$(mktemp -d /tmp/rowmill-bench.XXXXXX)
chmod 755 "$BENCH_DIR"
export ROWMILL_BENCH_ROWS=$rows
export ROWMILL_BENCH_SQLITE="$BENCH_DIR/bench.db"
export ROWMILL_BENCH_PG="$ROWMILL_TEST_PG"
export ROWMILL_BENCH_PG_PSQL="postgresql://rowmill:rowmill@127.0.0.1:$ROWMILL_TEST_PG_PORT/rowmill"
export ROWMILL_BENCH_MARIADB="$ROWMILL_TEST_MARIADB"
export ROWMILL_BENCH_MARIADB_CLIENT="$BENCH_DIR/mariadb-client.cnf"
cat >"$ROWMILL_BENCH_MARIADB_CLIENT" <<CNF
[client]
host=127.0.0.1
port=$ROWMILL_TEST_MARIADB_PORT
user=rowmill
password=rowmill
database=rowmill
CNF

echo "== creating $rows rows in SQLite, PostgreSQL and MariaDB =="
sqlite3 "$ROWMILL_BENCH_SQLITE" <<SQL
CREATE TABLE bench(id INTEGER, x DOUBLE PRECISION, name VARCHAR(20));
WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < $rows)
INSERT INTO bench SELECT i, i * 0.25, 'name ' || i FROM s;
SQL
psql -q "$ROWMILL_BENCH_PG_PSQL" <<SQL
CREATE TABLE bench(id INTEGER, x DOUBLE PRECISION, name VARCHAR(20));
INSERT INTO bench SELECT i, i * 0.25, 'name ' || i FROM generate_series(1, $rows) AS s(i);
VACUUM ANALYZE bench;
SQL
mariadb --defaults-extra-file="$ROWMILL_BENCH_MARIADB_CLIENT" <<SQL
CREATE TABLE bench(id INTEGER, x DOUBLE, name VARCHAR(20)) ENGINE=InnoDB;
INSERT INTO bench SELECT seq, seq * 0.25, concat('name ', seq) FROM seq_1_to_$rows;
SQL

status=0
for bench in build/bench/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench") =="
  "$bench" || status=1
  other="${against:+$against/$(basename "$bench")}"
  if [ -n "$other" ] && [ -x "$other" ]; then
    echo "== $(basename "$bench") of $against =="
    "$other" || status=1
  fi
done
exit $status
