# Writes DIR/asset-manifest.txt: every file the build laid out under the asset folder, one relative
# path a line, sorted. The program checks the folder against it at start. Run with cmake -DDIR=... -P.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files asset-manifest.txt)
list(SORT files)
list(JOIN files "\n" body)
file(WRITE ${DIR}/asset-manifest.txt.new "${body}\n")
file(COPY_FILE ${DIR}/asset-manifest.txt.new ${DIR}/asset-manifest.txt ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/asset-manifest.txt.new)
