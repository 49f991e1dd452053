#!/usr/bin/env bash
# The user guide's Ansible recipe, run for real with ansible-playbook on this machine (local
# connection, no network): taken from the guide as it stands, with its paths pointed at a
# temporary folder. It builds the signed file from a list, checks it as the workstations will,
# deploys it; a second run changes nothing; a changed list is built and deployed again; and a
# file signed with the default key is never deployed.
# Usage: ansible_recipe_test.sh VELMORA_CFG ADMINGUIDE KEYS_DIR
set -euo pipefail
cfg_tool=$(realpath "$1")
guide=$2
keys=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v ansible-playbook >/dev/null ||
  fail "ansible-playbook is missing: scripts/setup.sh installs it (Debian's ansible-core)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/KEYS" "$work/etc" "$work/srv/velmora" "$work/policy" \
  "$work/build" "$work/ansible"
ln -s "$cfg_tool" "$work/bin/velmora-cfg"
cp "$keys/rsa2048-private.der" "$work/KEYS/vm-private.key"
cp "$keys/rsa2048-public.der" "$work/etc/vm-public.key"
printf 'abc' > "$work/tool.exe"

# The recipe as the guide prints it, between <pre id="Ansible_Recipe"><code> and </code>.
python3 - "$guide" "$work" > "$work/playbook.yml" <<'PY'
import html, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
found = re.search(r'<pre id="Ansible_Recipe"><code>(.*?)</code></pre>', text, re.S)
if not found:
    sys.exit("the guide holds no Ansible recipe (pre id=\"Ansible_Recipe\")")
recipe = html.unescape(found.group(1))
work = sys.argv[2]
for wanted in ("/media/admin/KEYS/", "/etc/velmora/", "/srv/velmora/"):
    if wanted not in recipe:
        sys.exit("the recipe no longer names " + wanted)
recipe = (recipe.replace("/media/admin/KEYS/", work + "/KEYS/")
                .replace("/etc/velmora/", work + "/etc/")
                .replace("/srv/velmora/", work + "/srv/velmora/"))
print(recipe)
PY

cat > "$work/inventory" <<EOF_INVENTORY
[workstations]
localhost ansible_connection=local ansible_python_interpreter=/usr/bin/python3
EOF_INVENTORY

list() {  # the applications of the policy, as JSON
  printf '[{"type": "path", "path": "%%ProgramFiles%%\\\\Vendor\\\\tool.exe", "ownership_check": true,\n'
  printf '  "command_lines": ["tool.exe /update"]},\n'
  printf ' {"type": "hash", "executable": "%s"}%s]\n' "$work/tool.exe" "${1:-}"
}
list > "$work/policy/apps.json"

# Nothing of this machine's Ansible set-up (~/.ansible.cfg, /etc/ansible) takes part.
printf '[defaults]\n' > "$work/ansible.cfg"

export PATH="$work/bin:$PATH" ANSIBLE_HOME="$work/ansible" ANSIBLE_LOCAL_TEMP="$work/ansible/tmp" \
  ANSIBLE_REMOTE_TEMP="$work/ansible/tmp" ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0 \
  ANSIBLE_GATHERING=explicit ANSIBLE_RETRY_FILES_ENABLED=false ANSIBLE_CONFIG="$work/ansible.cfg" \
  ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3

# Runs the playbook; its output in $work/run.log. The exit code is ansible-playbook's.
play() { (cd "$work" && ansible-playbook -i inventory playbook.yml "$@") > "$work/run.log" 2>&1; }
recap() { grep -E '^localhost +:' "$work/run.log" || true; }
show_log() { sed 's/^/    /' "$work/run.log" >&2; }
deployed="$work/srv/velmora/site.cfg"
verifies() { velmora-cfg verify --public-key "$work/etc/vm-public.key" "$1" > /dev/null 2>&1; }

# 1. The first run builds, checks and deploys.
play || { show_log; fail "the first run failed"; }
recap | grep -q 'changed=2 .*failed=0' || { show_log; fail "the first run should change 2: $(recap)"; }
cmp -s "$work/build/site.cfg" "$deployed" || fail "the deployed file is not the one built"
verifies "$deployed" || fail "the deployed file does not verify with the administrator's key"
[ "$(velmora-cfg show --pairs --public-key "$work/etc/vm-public.key" "$deployed" |
     grep -c '^Application[0-9]*_name=')" = 2 ] || fail "the deployed file should hold 2 applications"
first=$(cat "$deployed")

# 2. The same list again: nothing changes.
play || { show_log; fail "the second run failed"; }
recap | grep -q 'changed=0 .*failed=0' || { show_log; fail "the second run should change nothing: $(recap)"; }
[ "$(cat "$deployed")" = "$first" ] || fail "the second run changed the deployed file"

# 3. A changed list is built and deployed again.
list ', {"type": "path", "path": "C:\\Tools\\new.exe"}' > "$work/policy/apps.json"
play || { show_log; fail "the run after the list changed failed"; }
recap | grep -q 'changed=2 .*failed=0' || { show_log; fail "a changed list should be built and deployed: $(recap)"; }
grep -q 'C:\\Tools\\new.exe' "$deployed" || fail "the new application was not deployed"
third=$(cat "$deployed")

# 4. A file signed with the default key is not deployed: the check refuses it, and so does the
# copy's validate.
rm "$work/build/site.cfg"
velmora-cfg new --public-key "$work/etc/vm-public.key" "$work/build/site.cfg" > /dev/null 2>&1 ||
  fail "velmora-cfg new failed"
verifies "$work/build/site.cfg" && fail "velmora-cfg verify accepts a file signed with the default key"
for task in "Check the Velmora policy as the workstations will" "Copy the Velmora policy"; do
  if play --start-at-task "$task"; then show_log; fail "'$task' let a default-key file through"; fi
  recap | grep -q 'failed=1' || { show_log; fail "'$task' should fail: $(recap)"; }
  [ "$(cat "$deployed")" = "$third" ] || fail "a default-key file was deployed from '$task'"
done
echo "The guide's Ansible recipe builds, checks and deploys; runs again without a change; refuses a default-key file."
