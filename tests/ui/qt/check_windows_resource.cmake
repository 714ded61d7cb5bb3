# Compiles a Windows resource script as the Windows build would, then reads the compiled resource
# back and checks the version information that Explorer shows for the executable.
#   cmake -DWINDRES=... -DSCRIPT=....rc -DOUTPUT=....res -P check_windows_resource.cmake

get_filename_component(script_dir ${SCRIPT} DIRECTORY)
execute_process(
  COMMAND ${WINDRES} --preprocessor=cpp -I ${script_dir} -i ${SCRIPT} -o ${OUTPUT}
  WORKING_DIRECTORY ${script_dir}
  RESULT_VARIABLE compiled ERROR_VARIABLE errors)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "windres could not compile ${SCRIPT}:\n${errors}")
endif()

execute_process(COMMAND ${WINDRES} -i ${OUTPUT} -O rc OUTPUT_VARIABLE decompiled RESULT_VARIABLE read)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "windres could not read back ${OUTPUT}")
endif()

set(required
  "FILEVERSION 1, 0, 0, 0"
  "PRODUCTVERSION 1, 0, 0, 0"
  "FILETYPE 0x1"
  "BLOCK \"040904B0\""
  "VALUE \"FileVersion\", \"1.00\""
  "VALUE \"ProductVersion\", \"1.00\""
  "VALUE \"FileDescription\", \"file renaming utility\""
  "VALUE \"ProductName\", \"Quillmark 2000\""
  "VALUE \"InternalName\", \"Quillmark-2000\""
  "VALUE \"OriginalFilename\", \"Quillmark-2000.exe\""
  "VALUE \"CompanyName\""
  "VALUE \"LegalCopyright\""
  "VALUE \"LegalTrademarks\""
  "VALUE \"Translation\", 0x409, 1200"
  "RT_GROUP_ICON"
  "RT_MANIFEST")
foreach(line IN LISTS required)
  string(FIND "${decompiled}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SCRIPT}: the compiled resource lacks: ${line}")
  endif()
endforeach()
