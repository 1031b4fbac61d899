#!/bin/sh
# Installs Ostrabel.so into a folder VST 2.4 hosts scan: the folder given, or
# /usr/lib/vst when run as root, or ~/.vst. Says what it did.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
case ${1:-} in
  -h | --help)
    echo "usage: $0 [FOLDER]   (default: ~/.vst, or /usr/lib/vst as root)"
    exit 0
    ;;
esac
if [ $# -gt 1 ]; then
  echo "usage: $0 [FOLDER]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  folder=$1
elif [ "$(id -u)" -eq 0 ]; then
  folder=/usr/lib/vst
else
  folder=${HOME:?no home folder: name a folder}/.vst
fi
mkdir -p "$folder"
target=$folder/Ostrabel.so
action=installed
[ -e "$target" ] && action=replaced
cp "$here/Ostrabel.so" "$target.new"
chmod 755 "$target.new"
mv -f "$target.new" "$target"
echo "$action $target"
echo "Now let your host rescan its plug-in folders and look for \"Ostrabel\" among the effects."
echo "The factory sounds are in $here/presets (load them with the host's preset or bank command)."
