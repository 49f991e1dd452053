# What velmora-cfg says it offers, read from its own help, so that the manual page and the
# completion are checked against the program rather than against a list kept beside them.
# Source it with VELMORA_CFG set to the program.

# The commands, one a line, as "velmora-cfg --help" lists them.
velmora_cfg_commands() {
    "$VELMORA_CFG" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

# The options of COMMAND, one a line, as its usage line shows them (besides --help).
velmora_cfg_command_options() {
    "$VELMORA_CFG" "$1" --help | sed '/^$/q' | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}
