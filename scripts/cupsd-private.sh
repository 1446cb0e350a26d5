#!/usr/bin/env bash
# A private CUPS server for the tests: its own configuration, spool and logs under DIR,
# listening only on the Unix socket DIR/cups.sock, with test queues that print into DIR/out.
#
#   cupsd-private.sh start DIR [FILTER]  configure, start, wait until it answers, make the
#                                        queues
#   cupsd-private.sh stop DIR            stop the server started in DIR (by its recorded pid)
#
# With FILTER (a built quillet-texttopdf) the server carries that filter and the rule of
# data/cups/quillet.convs that prefers it for text/plain, in a program folder of its own
# (DIR/serverbin, the system's filters and backends linked in beside it), and one more queue,
# "QuilletText", for the filter's test.
#
# It also listens on a free loopback TCP port (DIR/tcp-port) for the password tests: on the
# socket cupsd trusts the caller's uid and refuses instead of asking. The queue
# "QuilletLocked" takes jobs only from a user who logs in with a password (AuthType Basic):
# a system user made for this server (name in DIR/auth-user, password in DIR/auth-password,
# both readable by root only), removed again by "stop".
#
# Queues made: "QuilletMemo" (comment "Memo printer"), "QuilletPlain" (no comment),
# "QuilletTwo" (second member of the class), the class "QuilletClass" of QuilletMemo and
# QuilletTwo, "QuilletStopped" (disabled) and "QuilletRejecting" (not accepting jobs) for
# the failure tests, and one queue for each test that prints and then reads what its queue
# holds: "QuilletAbort" (the aborted-document test), "QuilletCli" (the command-line
# program's test), "QuilletCancel" (the stop-signal test), "QuilletBlack" (the dialog's
# monochrome test) and "QuilletReview" (a document of several files), so tests running at
# the same time never see each other's jobs.
# DIR/private-server marks the folder as one of these servers for the tests' skip rule.
# Every queue uses the
# generic PDF printer PPD of cups-filters with A4 as default media, and writes to
# DIR/out/<queue>.pdf.
set -euo pipefail
# lpstat and lpadmin answer in the user's language; the words waited for are the C locale's.
export LC_ALL=C
unset LANGUAGE

ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
wait_seconds=${QUILLET_CUPSD_WAIT:-20}

die() {
    echo "cupsd-private: $*" >&2
    exit 1
}

write_config() {
    local dir=$1 port=$2 user=$3 server_bin=${4:-}
    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/logs/error_log
AccessLog $dir/logs/access_log
PageLog $dir/logs/page_log
Printcap $dir/printcap
FileDevice Yes
${server_bin:+ServerBin $server_bin}
User lp
Group lp
SystemGroup root
EOF
    cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
Listen 127.0.0.1:$port
LogLevel info
Browsing No
BrowseLocalProtocols none
WebInterface No
# The scheme cupsd reads a login with; only the "password" policy asks for one.
DefaultAuthType Basic
PreserveJobFiles No
MaxJobs 200
# A sanitizer build's filters report by these, as the tests that start the server do.
PassEnv ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy password>
  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document Send-URI>
    AuthType Basic
    Require user $user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# A loopback port nobody listens on now.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# One system user per server folder, so that servers started side by side never change each
# other's password. useradd and chpasswd lock the account files, so they take turns.
user_lock=/tmp/quillet-cupsd-users.lock

user_for() {
    printf 'quillet-%s' "$(printf '%s' "$1" | sha1sum | cut -c1-10)"
}

make_user() {
    local dir=$1 user=$2 password
    password=$(head -c 18 /dev/urandom | base64 | tr '+/' '._')
    (
        flock 9
        if ! id "$user" >/dev/null 2>&1; then
            useradd --system --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin "$user" || die "useradd $user failed"
        fi
        printf '%s:%s\n' "$user" "$password" | chpasswd || die "chpasswd $user failed"
    ) 9>"$user_lock"
    (
        umask 077
        printf '%s\n' "$user" >"$dir/auth-user"
        printf '%s\n' "$password" >"$dir/auth-password"
    )
}

remove_user() {
    local dir=$1 user
    [ -f "$dir/auth-user" ] || return 0
    user=$(cat "$dir/auth-user")
    (
        flock 9
        if id "$user" >/dev/null 2>&1; then userdel "$user" || true; fi
    ) 9>"$user_lock"
    rm -f "$dir/auth-user" "$dir/auth-password"
}

make_dirs() {
    local dir=$1
    mkdir -p "$dir"/{spool/tmp,cache,state,logs,out,ppd}
    # Filters run as lp: they must reach the spool and temporary folders.
    chmod 0755 "$dir" "$dir/out"
    chown root:lp "$dir/spool" "$dir/spool/tmp"
    chmod 0710 "$dir/spool"
    chmod 1770 "$dir/spool/tmp"
}

wait_for_server() {
    local dir=$1 pid=$2
    local deadline=$((SECONDS + wait_seconds))
    while ((SECONDS < deadline)); do
        kill -0 "$pid" 2>/dev/null || die "cupsd exited early; see $dir/logs/error_log"
        if lpstat -h "$dir/cups.sock" -r 2>/dev/null | grep -qx "scheduler is running"; then
            return 0
        fi
        sleep 0.2
    done
    die "cupsd did not answer on $dir/cups.sock within ${wait_seconds}s"
}

# lpadmin warns on every PPD that drivers are deprecated; show its output only on failure.
quiet_lpadmin() {
    local log
    log=$(lpadmin "$@" 2>&1) || die "lpadmin $*: $log"
}

add_queue() {
    local dir=$1 name=$2
    shift 2
    quiet_lpadmin -h "$dir/cups.sock" -p "$name" -v "file://$dir/out/$name.pdf" -P "$ppd" \
        -o media-default=iso_a4_210x297mm "$@"
    cupsenable -h "$dir/cups.sock" "$name"
    cupsaccept -h "$dir/cups.sock" "$name"
}

make_queues() {
    local dir=$1 sock=$1/cups.sock
    add_queue "$dir" QuilletMemo -D "Memo printer"
    add_queue "$dir" QuilletPlain -D ""
    add_queue "$dir" QuilletTwo -D "Second printer"
    add_queue "$dir" QuilletStopped -D "Stopped printer"
    add_queue "$dir" QuilletRejecting -D "Rejecting printer"
    add_queue "$dir" QuilletAbort -D "Aborted documents"
    add_queue "$dir" QuilletCli -D "Command-line jobs"
    add_queue "$dir" QuilletCancel -D "Cancelled jobs"
    add_queue "$dir" QuilletDialogCancel -D "Dialog cancelled jobs"
    add_queue "$dir" QuilletBlack -D "Black printer"
    add_queue "$dir" QuilletReview -D "Documents of several files"
    cupsdisable -h "$sock" -r "stopped for the tests" QuilletStopped
    cupsreject -h "$sock" -r "rejecting for the tests" QuilletRejecting
    quiet_lpadmin -h "$sock" -p QuilletMemo -c QuilletClass
    quiet_lpadmin -h "$sock" -p QuilletTwo -c QuilletClass
    quiet_lpadmin -h "$sock" -p QuilletClass -D "Class of two"
    cupsenable -h "$sock" QuilletClass
    cupsaccept -h "$sock" QuilletClass
    add_queue "$dir" QuilletLocked -D "Password printer" -o printer-op-policy=password
}

# The system's program folder, linked entry by entry, with our filter copied in: the server
# runs only filters owned by root and writable by nobody else, which a build folder's need
# not be. The rule goes into the server's own configuration folder, read beside the system's.
add_filter() {
    local dir=$1 filter=$2
    local system_bin=/usr/lib/cups entry
    [ -x "$filter" ] || die "$filter is not an executable filter"
    mkdir -p "$dir/serverbin/filter"
    for entry in "$system_bin"/*; do
        [ "$(basename "$entry")" = filter ] || ln -sfn "$entry" "$dir/serverbin/"
    done
    for entry in "$system_bin"/filter/*; do
        ln -sfn "$entry" "$dir/serverbin/filter/"
    done
    install -o root -g root -m 0755 "$filter" "$dir/serverbin/filter/quillet-texttopdf"
    install -o root -g root -m 0644 "$(dirname "$0")/../data/cups/quillet.convs" "$dir/"
    chmod 0755 "$dir/serverbin" "$dir/serverbin/filter"
}

start() {
    local dir=$1 filter=${2:-}
    [ -x /usr/sbin/cupsd ] || die "cupsd is not installed (scripts/install.sh)"
    [ -r "$ppd" ] || die "$ppd is missing (cups-filters)"
    [ "$(id -u)" -eq 0 ] || die "cupsd must run as root"
    if [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
        die "a server already runs in $dir"
    fi
    make_dirs "$dir"
    local port user
    port=$(free_port)
    user=$(user_for "$dir")
    make_user "$dir" "$user"
    if [ -n "$filter" ]; then
        add_filter "$dir" "$filter"
        write_config "$dir" "$port" "$user" "$dir/serverbin"
    else
        write_config "$dir" "$port" "$user"
    fi
    echo "$port" >"$dir/tcp-port"
    /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
        </dev/null >"$dir/logs/cupsd.out" 2>&1 &
    local pid=$!
    echo "$pid" >"$dir/cupsd.pid"
    wait_for_server "$dir" "$pid"
    make_queues "$dir"
    if [ -n "$filter" ]; then
        add_queue "$dir" QuilletText -D "Text through our filter"
    fi
    echo "$pid" >"$dir/private-server"
    echo "cupsd-private: server $pid on $dir/cups.sock and 127.0.0.1:$port"
}

stop() {
    local dir=$1
    [ -f "$dir/cupsd.pid" ] || return 0
    local pid
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid"
        local deadline=$((SECONDS + 10))
        while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
            sleep 0.2
        done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    fi
    rm -f "$dir/cupsd.pid" "$dir/private-server" "$dir/tcp-port"
    remove_user "$dir"
}

[ $# -eq 2 ] || { [ $# -eq 3 ] && [ "$1" = start ]; } || die "usage: $0 start DIR [FILTER] | stop DIR"
case $1 in
    start) start "$(realpath -m "$2")" ${3:+"$(realpath "$3")"} ;;
    stop) stop "$(realpath -m "$2")" ;;
    *) die "usage: $0 start|stop DIR" ;;
esac
