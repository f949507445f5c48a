#pragma once

#include <QString>

// The one place where the kit looks texts up by key (MyText, the kit's own
// button labels and tooltips).
QString kitTranslate(const QString& key);
