# Turns the files named in MANIFEST into a C++ source OUT holding their bytes.
# MANIFEST lines: NAME|TYPE|MODE|PATH, MODE "crlf" (text whose lines must end CR LF) or "binary".
# Run at build time: cmake -DMANIFEST=... -DOUT=... -P embed_resources.cmake
file(STRINGS "${MANIFEST}" entries)
set(body "")
set(table "")
set(index 0)
foreach(entry IN LISTS entries)
  if(entry STREQUAL "" OR entry MATCHES "^#")
    continue()
  endif()
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 type)
  list(GET fields 2 mode)
  list(GET fields 3 path)
  if(mode STREQUAL "crlf")
    file(READ "${path}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(HEX "${text}" hex)
  else()
    file(READ "${path}" hex HEX)
  endif()
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "static const unsigned char kData${index}[] = {${bytes}0x00};\n")
  string(APPEND table "    {\"${name}\", \"${type}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated from res/resources.txt at build time; do not edit.\n"
"#include \"platform/resources.h\"\n\n"
"namespace platform::detail {\n"
"${body}\n"
"const EmbeddedResource kEmbeddedResources[] = {\n${table}    {nullptr, nullptr, nullptr, 0},\n};\n"
"}  // namespace platform::detail\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
