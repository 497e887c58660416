// Reads every quoted include under a source tree and fails on any that the layer
// table does not allow, naming the file, the line and the include. Standard C++ only,
// so that the check needs nothing beyond the compiler.
//
//   kesk_layer_check <table> <source folder>
//
// The table's grammar is written at the top of src/layers.txt.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Table {
  std::map<std::string, std::vector<std::string>> groups;
  std::set<std::string> services;                     // "folder/Name", no suffix
  std::map<std::string, std::set<std::string>> rows;  // folder or "@services" -> folders
  std::map<std::string, bool> rowAllowsServices;
  std::set<std::string> noQt;
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ReadTable(const fs::path& path, Table& table, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "the layer table " + path.string() + " could not be read";
    return false;
  }
  std::vector<std::pair<int, std::string>> rowLines;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    const std::string head = Trim(line.substr(0, colon));
    if (line.rfind("service ", 0) == 0) {
      const auto w = Words(line.substr(8));
      if (w.size() != 1 || w[0].find('/') == std::string::npos) {
        why = path.string() + ":" + std::to_string(number) + ": a service is named as folder/Name";
        return false;
      }
      table.services.insert(w[0]);
    } else if (colon == std::string::npos) {
      why = path.string() + ":" + std::to_string(number) + ": this line is not a row of the table";
      return false;
    } else if (head.rfind("group ", 0) == 0) {
      table.groups[Trim(head.substr(6))] = Words(line.substr(colon + 1));
    } else if (head == "no-qt") {
      for (const auto& f : Words(line.substr(colon + 1))) table.noQt.insert(f);
    } else {
      rowLines.push_back({number, line});
    }
  }
  for (const auto& [n, line] : rowLines) {
    const auto colon = line.find(':');
    const std::string key = Trim(line.substr(0, colon));
    auto& allowed = table.rows[key];
    bool services = false;
    for (const auto& word : Words(line.substr(colon + 1))) {
      if (word == "@services") {
        services = true;
      } else if (auto g = table.groups.find(word); g != table.groups.end()) {
        allowed.insert(g->second.begin(), g->second.end());
      } else {
        allowed.insert(word);
      }
    }
    table.rowAllowsServices[key] = services;
  }
  return true;
}

std::string Stem(const std::string& relative) {
  const auto dot = relative.rfind('.');
  const auto slash = relative.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return relative;
  return relative.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kesk_layer_check <table> <source folder>\n";
    return 2;
  }
  Table table;
  std::string why;
  if (!ReadTable(argv[1], table, why)) {
    std::cerr << why << "\n";
    return 1;
  }
  const fs::path root = argv[2];
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const auto ext = it->path().extension().string();
    if (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc") files.push_back(it->path());
  }
  if (error) {
    std::cerr << "the source folder " << root.string() << " could not be read: " << error.message() << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end());

  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex qtHeader(R"(^\s*#\s*include\s*<(Q[A-Za-z0-9_]*|Qt[A-Za-z]+/[^>]*)>)");
  int faults = 0;
  int includes = 0;
  for (const auto& file : files) {
    const std::string relative = fs::relative(file, root).generic_string();
    const auto slash = relative.find('/');
    if (slash == std::string::npos) continue;  // files at the top (none today) belong to no layer
    const std::string folder = relative.substr(0, slash);
    const bool isService = table.services.count(Stem(relative)) > 0;
    const std::string key = isService ? "@services" : folder;
    const auto row = table.rows.find(key);
    if (row == table.rows.end()) {
      std::cerr << relative << ": the folder " << folder << " has no row in the layer table\n";
      ++faults;
      continue;
    }
    const bool mayQt = table.noQt.count(folder) == 0;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch m;
      if (!mayQt && std::regex_search(line, m, qtHeader)) {
        std::cerr << relative << ":" << number << ": #include <" << m[1] << ">: " << folder
                  << " may include no Qt header\n";
        ++faults;
        continue;
      }
      if (!std::regex_search(line, m, quoted)) continue;
      const std::string target = m[1];
      const auto cut = target.find('/');
      if (cut == std::string::npos) continue;  // beside the file itself ("X.moc", "Internal.h")
      ++includes;
      const std::string targetFolder = target.substr(0, cut);
      if (row->second.count(targetFolder)) continue;
      if (table.rowAllowsServices[key] && table.services.count(Stem(target))) continue;
      std::cerr << relative << ":" << number << ": #include \"" << target << "\": "
                << (isService ? "a service of the base" : folder) << " may not include " << targetFolder
                << (table.services.count(Stem(target)) ? "" : (table.rowAllowsServices[key] ? " (only its services)" : ""))
                << "\n";
      ++faults;
    }
  }
  if (faults > 0) {
    std::cerr << faults << (faults == 1 ? " include breaks" : " includes break") << " the layer table "
              << argv[1] << "\n";
    return 1;
  }
  std::cout << files.size() << " files, " << includes << " includes across folders, all allowed by the layer table\n";
  return 0;
}
