# Writes a C++ source that holds a DOS program's bytes (the output mirror), so that Kivrel ships it
# inside its own executable.
#   cmake -DINPUT=KVMIRROR.COM -DOUTPUT=outputmirrorprogram.cpp -P embed.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Made by the build from tools/mirror/kvmirror.asm; not to be edited.\n"
  "#include \"platform/outputmirror.h\"\n\n"
  "namespace kivrel {\n\n"
  "QByteArray outputMirrorProgram()\n{\n"
  "    static const unsigned char bytes[] = {${bytes}};\n"
  "    return QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), sizeof bytes);\n"
  "}\n\n"
  "} // namespace kivrel\n")
