// Starts `kvtool lsp` for the game's scripts (the command line is the
// setting kelvoria.server.command) and stops it with the editor.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const [command, ...args] = vscode.workspace
    .getConfiguration('kelvoria')
    .get('server.command', ['kvtool', 'lsp']);
  client = new LanguageClient(
    'kelvoria',
    'Kelvoria scripts',
    { command, args },
    { documentSelector: [{ scheme: 'file', language: 'kelvoria' }] }
  );
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
