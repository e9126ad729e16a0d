# cmake -DFILE=<file> -DOUTPUT=<file> -P WriteSha256.cmake: the file's SHA-256 in hexadecimal.
file(SHA256 "${FILE}" digest)
file(WRITE "${OUTPUT}" "${digest}")
