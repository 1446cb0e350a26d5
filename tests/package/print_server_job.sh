#!/usr/bin/env bash
# A text job through the installed print filter: starts a print server of its own in DIR
# (the system's filters and rules, so the installed quillet-texttopdf and quillet.convs;
# a Unix socket only; one queue printing into a file), prints FILE with lp and checks that our
# filter made the PDF. Root only.
#   print_server_job.sh DIR FILE
set -euo pipefail
export LC_ALL=C
dir=$1
file=$2

fail() {
  echo "FAIL: $*" >&2
  [ -f "$dir/logs/error_log" ] && tail -n 20 "$dir/logs/error_log" >&2
  exit 1
}

mkdir -p "$dir"/{spool/tmp,cache,state,logs,out,ppd}
chmod 0755 "$dir" "$dir/out"
chown root:lp "$dir/spool" "$dir/spool/tmp"
chmod 0710 "$dir/spool"
chmod 1770 "$dir/spool/tmp"
cat >"$dir/cups-files.conf" <<CONF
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
User lp
Group lp
SystemGroup root
CONF
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null \
  >"$dir/logs/cupsd.out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT
export CUPS_SERVER=$dir/cups.sock
deadline=$((SECONDS + 20))
until lpstat -r 2>/dev/null | grep -qx "scheduler is running"; do
  ((SECONDS < deadline)) || fail "cupsd did not answer"
  sleep 0.2
done
lpadmin -p Installed -v "file://$dir/out/Installed.pdf" \
  -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd -o media-default=iso_a4_210x297mm \
  >/dev/null 2>&1 || fail "lpadmin failed"
cupsenable Installed
cupsaccept Installed

reply=$(lp -d Installed -t "Installed filter job" "$file") || fail "lp: $reply"
id=${reply#request id is Installed-}
id=${id%% *}
deadline=$((SECONDS + 60))
until grep -qE "\[Job $id\] (Job completed|Job stopped)" "$dir/logs/error_log"; do
  ((SECONDS < deadline)) || fail "job $id did not finish within 60 s"
  sleep 0.2
done
grep -q "\[Job $id\] Started filter /usr/lib/cups/filter/quillet-texttopdf" "$dir/logs/error_log" ||
  fail "job $id did not run the installed filter"
grep -q "\[Job $id\] Job completed" "$dir/logs/error_log" || fail "job $id failed"
text=$(pdftotext "$dir/out/Installed.pdf" -)
for wanted in "Installed filter job" "Page 1 of 1" "$(head -n1 "$file")"; do
  [[ $text == *"$wanted"* ]] || fail "\"$wanted\" is not in the spooled PDF: $text"
done
[[ $(pdffonts "$dir/out/Installed.pdf") == *NimbusMonoPS-Regular* ]] || fail "not our body face"
echo "print server: job $id ran /usr/lib/cups/filter/quillet-texttopdf and spooled our PDF"
