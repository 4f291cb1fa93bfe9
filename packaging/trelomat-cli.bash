# Bash completion for trelomat-cli: its commands, the options of each and their values.
_trelomat_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "detect probe scan convert restore --help -h --version" -- "$cur")
        return
    fi
    case ${COMP_WORDS[1]} in
    scan)
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-r --recursive -z --" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        fi
        ;;
    detect | probe)
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-z --" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    convert)
        case $prev in
        --to)
            mapfile -t COMPREPLY < <(compgen -W "mdvd mpl2 srt" -- "$cur")
            return
            ;;
        --encoding)
            mapfile -t COMPREPLY < <(compgen -W "utf-8 utf-8-bom" -- "$cur")
            return
            ;;
        --fps)
            mapfile -t COMPREPLY < <(compgen -W "12 14.998 23.976 24 25 29.97 30" -- "$cur")
            return
            ;;
        --shift | --retime)
            # A number of seconds, or FROM:TO rates such as 25:23.976: nothing to offer.
            COMPREPLY=()
            return
            ;;
        esac
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--to --fps --encoding --keep-colours --keep-styles
                --keep-italic-tags --drop-slashes --keep-punctuation --backup --dry-run -r --recursive
                --shift --retime --" \
                -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    restore)
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-r --recursive" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        fi
        ;;
    *)
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        ;;
    esac
}
complete -o filenames -F _trelomat_cli trelomat-cli
