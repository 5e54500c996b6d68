# Runs the layer check on a small tree with an upward include, a sideways
# include between features, and two sub-folders of one feature that include
# each other (no crossing of the order, but a mutual pair of folders): the
# check fails and names each fault, and only those.
execute_process(COMMAND ${PYTHON} ${CHECK} --app ${FIXTURE} --mutual
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the order")
endif()
foreach(expected
    "fixture/base/planted.cpp:3: #include \"feature_a/a.h\" goes up from base \\(base\\) to feature_a \\(features\\)"
    "fixture/feature_b/b.h:2: #include \"feature_a/a.h\" goes sideways from the feature feature_b to the feature feature_a"
    "the folders feature_a/one/ and feature_a/two/ include each other"
    "crossings: 2; mutual folder pairs: 1 of the declared units, 1 of the top folders, 2 of all folders"
    "mutual folders: feature_a/one <-> feature_a/two"
    "2 includes break the order")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing from the check's report: ${expected}")
  endif()
endforeach()
if(out MATCHES "low.h\"" OR out MATCHES "x.h\"" OR out MATCHES "y.h\"")
  message(FATAL_ERROR "the check reported an include that keeps the order")
endif()
