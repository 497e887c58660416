// Reads every quoted include under a source tree and fails on any that the layer
// table does not allow, naming the file, the line and the include, and on any cycle
// of includes between the folders of one layer, naming the includes that make it.
// Standard C++ only, so that the check needs nothing beyond the compiler.
//
//   kesk_layer_check <table> <source folder>
//
// The table's grammar is written at the top of src/layers.txt.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
  std::map<std::string, std::vector<std::string>> groups;  // layers too
  std::vector<std::string> layers;                         // bottom up
  std::map<std::string, std::string> layerOf;              // folder -> its layer
  // folder or "folder/File.cpp" (a row for that file alone) -> folders
  std::map<std::string, std::set<std::string>> rows;
  std::set<std::string> noQt;
};

// The folders a word stands for: a group's or a layer's, else the folder itself.
std::vector<std::string> Expanded(const Table& table, const std::vector<std::string>& words) {
  std::vector<std::string> folders;
  for (const auto& word : words) {
    if (auto g = table.groups.find(word); g != table.groups.end()) {
      folders.insert(folders.end(), g->second.begin(), g->second.end());
    } else {
      folders.push_back(word);
    }
  }
  return folders;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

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
  std::vector<std::pair<int, std::string>> builds;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(':');
    const std::string head = Trim(line.substr(0, colon));
    if (colon == std::string::npos) {
      why = path.string() + ":" + std::to_string(number) + ": this line is not a row of the table";
      return false;
    } else if (head.rfind("group ", 0) == 0 || head.rfind("layer ", 0) == 0) {
      // A group may name the groups and layers above it.
      const std::string name = Trim(head.substr(6));
      const auto folders = Expanded(table, Words(line.substr(colon + 1)));
      if (head[0] == 'l') {
        for (const auto& folder : folders) {
          if (table.layerOf.count(folder)) {
            why = path.string() + ":" + std::to_string(number) + ": the folder " + folder + " is in the layer " +
                  table.layerOf[folder] + " already";
            return false;
          }
          table.layerOf[folder] = name;
        }
        table.layers.push_back(name);
      }
      table.groups[name] = folders;
    } else if (head.rfind("build ", 0) == 0) {
      builds.push_back({number, line});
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
    for (const auto& word : Words(line.substr(colon + 1)))
      for (const auto& folder : Expanded(table, {word})) allowed.insert(folder);
  }
  // What the build compiles must be folders the table knows.
  for (const auto& [n, line] : builds) {
    const auto colon = line.find(':');
    for (const auto& folder : Expanded(table, Words(line.substr(colon + 1)))) {
      if (!table.rows.count(folder)) {
        why = path.string() + ":" + std::to_string(n) + ": the build names " + folder + ", which has no row";
        return false;
      }
    }
  }
  return true;
}

// The folder of a file or an include: its path up to the file, so that a room
// ("window/menus/X.h") is a folder of its own; empty for a file at the top.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder that the rule on rings sees: a room is one with the folder that holds it.
std::string RingFolder(const std::string& folder) { return folder.substr(0, folder.find('/')); }

// The includes from one folder to another of its layer: the first of them, and how many.
struct Arrow {
  std::string first;
  int count = 0;
};
using Arrows = std::map<std::pair<std::string, std::string>, Arrow>;

// Names the layers when an include reaches up from one to another.
std::string Above(const Table& table, const std::string& from, const std::string& to) {
  const auto a = table.layerOf.find(from);
  const auto b = table.layerOf.find(to);
  if (a == table.layerOf.end() || b == table.layerOf.end()) return {};
  const auto at = [&](const std::string& layer) {
    return std::find(table.layers.begin(), table.layers.end(), layer) - table.layers.begin();
  };
  if (at(b->second) <= at(a->second)) return {};
  return ": the layer " + b->second + " lies above " + a->second;
}

// Every set of folders of one layer that reach each other through their includes (a
// strongly connected set of more than one), each with every include between them, since
// each of those lies on a cycle and cutting them is how it is broken. Returns how many.
int ReportCycles(const Table& table, const Arrows& arrows) {
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& [ends, arrow] : arrows) next[ends.first].push_back(ends.second);
  // Tarjan's strongly connected components over the folders in layer order.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> rings;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = counter++;
    stack.push_back(v);
    onStack.insert(v);
    for (const auto& w : next[v]) {
      if (!index.count(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.count(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> ring;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      ring.push_back(w);
    } while (w != v);
    if (ring.size() > 1) rings.push_back(ring);
  };
  for (const auto& layer : table.layers)
    for (const auto& folder : table.groups.at(layer))
      if (!index.count(RingFolder(folder))) visit(RingFolder(folder));
  for (auto& ring : rings) {
    std::sort(ring.begin(), ring.end());
    const auto layer = table.layerOf.find(ring.front());
    std::cerr << "the folders " << Listed(ring) << " of the layer "
              << (layer == table.layerOf.end() ? std::string("?") : layer->second)
              << " include each other in a cycle:\n";
    const std::set<std::string> in(ring.begin(), ring.end());
    for (const auto& [ends, arrow] : arrows) {
      if (!in.count(ends.first) || !in.count(ends.second)) continue;
      std::cerr << "  " << arrow.first;
      if (arrow.count > 1)
        std::cerr << " (and " << arrow.count - 1 << " more from " << ends.first << " to " << ends.second << ")";
      std::cerr << "\n";
    }
  }
  return int(rings.size());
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
  std::set<std::string> rowedFiles;
  Arrows arrows;
  for (const auto& file : files) {
    const std::string relative = fs::relative(file, root).generic_string();
    const std::string folder = FolderOf(relative);
    if (folder.empty()) continue;  // files at the top (none today) belong to no layer
    const bool ownRow = table.rows.count(relative) > 0;
    if (ownRow) rowedFiles.insert(relative);
    const std::string key = ownRow ? relative : folder;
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
      const std::string targetFolder = FolderOf(target);
      if (targetFolder.empty()) continue;  // beside the file itself ("X.moc", "Internal.h")
      ++includes;
      if (RingFolder(targetFolder) != RingFolder(folder)) {
        const auto a = table.layerOf.find(folder);
        const auto b = table.layerOf.find(targetFolder);
        if (a != table.layerOf.end() && b != table.layerOf.end() && a->second == b->second) {
          auto& arrow = arrows[{RingFolder(folder), RingFolder(targetFolder)}];
          if (arrow.count++ == 0) arrow.first = relative + ":" + std::to_string(number) + ": #include \"" + target + "\"";
        }
      }
      if (row->second.count(targetFolder)) continue;
      std::cerr << relative << ":" << number << ": #include \"" << target << "\": " << folder
                << " may not include " << targetFolder << Above(table, folder, targetFolder) << "\n";
      ++faults;
    }
  }
  // A row for one file is a passing exception: once the file is gone, so must the row be.
  int staleRows = 0;
  for (const auto& file : table.rows) {
    const bool isFolder = table.layerOf.count(file.first) > 0;  // a room ("window/menus")
    if (file.first.find('/') != std::string::npos && !isFolder && !rowedFiles.count(file.first)) {
      std::cerr << file.first << ": the layer table has a row for this file, but there is no such file\n";
      ++staleRows;
    }
  }
  const int cycles = ReportCycles(table, arrows);
  if (faults > 0 || staleRows > 0 || cycles > 0) {
    std::vector<std::string> parts;
    const auto count = [&](int n, const char* one, const char* many) {
      if (n > 0) parts.push_back(std::to_string(n) + " " + (n == 1 ? one : many));
    };
    count(faults, "include", "includes");
    count(staleRows, "file row", "file rows");
    count(cycles, "cycle", "cycles");
    std::cerr << Listed(parts) << (faults + staleRows + cycles == 1 ? " breaks" : " break") << " the layer table "
              << argv[1] << "\n";
    return 1;
  }
  std::cout << files.size() << " files, " << includes << " includes across folders, all allowed by the layer table\n";
  return 0;
}
