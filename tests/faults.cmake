# Fault injection tests (native Linux only).
