# Sources compiled alone in a unity build: each defines a name in its
# anonymous namespace that another file of its target defines too.
set(MORLAN_UNITY_SKIP
  src/core/logs/morlan_log_highlighter.cpp
  src/core/storage/theme_customizer.cpp
  src/data/client/grpc_api_client_notifications.cpp
  src/data/client/grpc_api_client_ws_stocks.cpp
  src/data/client/grpc_api_client_ws_supply_plans.cpp
  src/data/documents/document_model.cpp
  src/ui/frame/navigation_item.cpp
  src/ui/frame/notifications_bell_button.cpp
  src/ui/markdown/markdown_text_input.cpp
  tests/service/services/orgs_service.cpp
  tests/service/services/products_service.cpp
  tests/service/services/root_service.cpp
  tests/service/services/ws_orgs_service.cpp
)
