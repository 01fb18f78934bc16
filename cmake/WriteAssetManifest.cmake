# Writes DIR/asset-manifest.txt: every file the build laid out under the asset folder, one a line,
# sorted: "path<TAB>size<TAB>sha256", so the program finds at start a file missing, cut short or
# damaged. The fonts are listed by path alone: the installed game links Debian's copies, which the
# system's updates change. Run with cmake -DDIR=... -P.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files asset-manifest.txt)
list(SORT files)
set(lines)
foreach(file ${files})
  if(file MATCHES "^fonts/.*\\.ttf$")
    list(APPEND lines "${file}")
  else()
    file(SIZE ${DIR}/${file} size)
    file(SHA256 ${DIR}/${file} digest)
    list(APPEND lines "${file}\t${size}\t${digest}")
  endif()
endforeach()
list(JOIN lines "\n" body)
file(WRITE ${DIR}/asset-manifest.txt.new "${body}\n")
file(COPY_FILE ${DIR}/asset-manifest.txt.new ${DIR}/asset-manifest.txt ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/asset-manifest.txt.new)
