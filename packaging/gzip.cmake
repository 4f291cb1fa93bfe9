# cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P gzip.cmake: compressed as Debian ships documentation,
# with the best compression and without the file's name or time.
execute_process(COMMAND gzip -9n INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}"
                COMMAND_ERROR_IS_FATAL ANY)
