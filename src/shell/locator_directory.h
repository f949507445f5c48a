#pragma once

class ServiceLocator;

// Registers the repositories and use cases of the directory data: the
// organisation directory, user administration, unit sets, products and the
// workspace organisations. Called by setupLocator() after the clients and
// token managers are registered.
void registerDirectoryServices(ServiceLocator& registry);
