# Shared precompiled header for the application libraries: Qt and JSON are the
# heavy includes of almost every source file.
function(tavu_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtNetwork/QNetworkAccessManager>
    <QtNetwork/QNetworkReply>
    <nlohmann/json.hpp>
    <functional> <memory> <optional> <string> <vector>)
endfunction()

function(tavu_pch_widgets target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtWidgets/QtWidgets>
    <nlohmann/json.hpp>
    <functional> <memory> <optional> <string> <vector>)
endfunction()

# tavu_add_qtest(<name> SOURCES ... [LIBS ...] [TIMEOUT s])
# Every test links the same support library and reuses one precompiled header.
function(tavu_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tavu_test_support ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM tavu_test_pch)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVU_BUILD_DIR=${CMAKE_BINARY_DIR};TAVU_SOURCE_DIR=${CMAKE_SOURCE_DIR};${T_ENV}")
endfunction()
