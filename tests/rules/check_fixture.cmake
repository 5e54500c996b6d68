# Runs the rules check with every shape on a small tree that plants each
# shape once, keeps the mechanisms' own lines, and allows one line without
# a reason: the check fails, names each planted line by file, line and
# shape, and names nothing else.
execute_process(COMMAND ${PYTHON} ${CHECK} --app ${FIXTURE} --all
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that bypasses the rules")
endif()
foreach(expected
    "app/feature/planted.cpp:3: status-compared-with-2xx:"
    "app/feature/planted.cpp:4: bodiless-key:"
    "app/feature/planted.cpp:5: fixed-currency:"
    "app/feature/planted.cpp:6: colour-drops-alpha:"
    "app/feature/planted.cpp:7: number-from-widget-text:"
    "app/feature/planted.cpp:8: payment-status-as-text:"
    "app/feature/planted.cpp:9: role-tested-by-hand:"
    "app/feature/planted.cpp:10: status-compared-with-2xx:"
    "app/feature/planted.cpp:11: payment-status-as-text:"
    "app/feature/planted.cpp:12: role-tested-by-hand:"
    "app/feature/planted.cpp:13: money-by-hand:"
    "app/feature/planted.cpp:14: money-by-hand:"
    "app/feature/planted.cpp:15: fixed-currency:"
    "app/feature/planted.cpp:16: fixed-currency:"
    "app/feature/planted.cpp:17: body-field-by-hand:"
    "app/feature/planted.cpp:18: body-field-by-hand:"
    "app/feature/planted.cpp:19: body-field-by-lenient-hand:"
    "app/feature/planted.cpp:20: form-key-made:"
    "app/feature/planted.cpp:21: record-key-taken:"
    "app/feature/reasonless.h:2: fixed-currency: allowed without a reason"
    "app/checkout/checkout_state.cpp:3: money-key-made:"
    "app/checkout/checkout_state.cpp:4: money-key-made:"
    "app/checkout/checkout_state.cpp:5: money-key-made:"
    "app/checkout/checkout_state.cpp:4: money-key-held:"
    "app/checkout/checkout_state.cpp:6: money-key-held:"
    "app/wallet/ui/wallet_management_view.h:3: money-key-made:"
    "app/payments/ui/shared/payment_steps_page.cpp:3: money-key-held:"
    "app/payments/ui/shared/payment_steps_page.cpp:6: money-key-held:"
    "app/payments/ui/shared/payment_steps_page.cpp:7: money-key-held:"
    "app/wallet/ui/wallet_management_view.h:4: money-key-held:"
    "30 lines bypass a rule's home")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing from the check's report: ${expected}")
  endif()
endforeach()
if(out MATCHES "kept.cpp" OR out MATCHES "checkout_state.cpp:[7-9]:" OR out MATCHES "payment_steps_page.cpp:[4589]:")
  message(FATAL_ERROR "the check reported a line that keeps the rules")
endif()
# Without --all the shapes that are ready fail (every shape is ready now).
execute_process(COMMAND ${PYTHON} ${CHECK} --app ${FIXTURE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE ready ERROR_VARIABLE ready)
if(rc EQUAL 0 OR NOT ready MATCHES "planted.cpp:4: bodiless-key:" OR NOT ready MATCHES "planted.cpp:9: role-tested-by-hand:"
   OR NOT ready MATCHES "planted.cpp:8: payment-status-as-text:" OR NOT ready MATCHES "planted.cpp:15: fixed-currency:"
   OR NOT ready MATCHES "planted.cpp:13: money-by-hand:" OR NOT ready MATCHES "planted.cpp:17: body-field-by-hand:"
   OR NOT ready MATCHES "planted.cpp:19: body-field-by-lenient-hand:"
   OR NOT ready MATCHES "checkout_state.cpp:3: money-key-made:" OR NOT ready MATCHES "planted.cpp:20: form-key-made:")
  message(FATAL_ERROR "the ready shapes alone were not checked: ${ready}")
endif()
