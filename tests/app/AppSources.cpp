// The start-up helpers live with main in the program itself; their tests build them in.
#include "app/AiWatcher.cpp"
#include "app/ArgAfter.cpp"
#include "app/WideExtensionStyle.cpp"
